#pragma once
// The six pass steps of the optimisation run, each reporting what it changed in its own terms:
//   pass1             reversals_removed
//   pass2             duplicates_removed
//   pass3             ends_trimmed, points_removed
//   pass4_skip_tiny   tiny_removed (always 0), covered_removed
//   pass5             joins_made, paths_closed, spikes_removed, self_crossings_split
//   pass4             tiny_removed, covered_removed

#include <array>
#include <functional>
#include <string_view>
#include <vector>

#include "cleanup/clean_report.hpp"
#include "cleanup/clean_settings.hpp"
#include "model/geometry.hpp"

namespace dxfclean::cleanup {

struct CleanStep {
    std::string_view name;
    StepChanges (*run)(PathList& paths, const CleanSettings& settings);
};

// In the order the run takes them.
extern const std::array<CleanStep, 6> clean_steps;

// The step of that name, or nullptr.
const CleanStep* find_clean_step(std::string_view name);

// Runs `run` on the drawing as the step `name` and appends its report to `steps`. The time and
// the path count are recorded also when the step fails; the failure then propagates, and the
// entry is marked failed.
void run_reported(std::string_view name, PathList& paths, std::vector<StepReport>& steps,
                  const std::function<StepChanges(PathList&)>& run);

}  // namespace dxfclean::cleanup
