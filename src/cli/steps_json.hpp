#pragma once
// What the pass steps did, as JSON: the "steps" member of an optimize line and of run's report.

#include <string>
#include <vector>

#include "cleanup/clean_report.hpp"

namespace dxfclean::cli {

// Adds "steps": [{"name": "pass1", "seconds": 0.01, "paths": 812,
//                 "changes": {"reversals_removed": 3}}, ...]
// to the object in `out`. A step that failed also has "failed": true.
void add_steps(std::string& out, const std::vector<cleanup::StepReport>& steps);

}  // namespace dxfclean::cli
