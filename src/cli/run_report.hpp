#pragma once
// The report "run --report FILE.json" writes: what the steps did and what they left,
//   {"input": IN, "output": OUT, "ok": true, "steps": [...], "paths": 34, "closed": 30,
//    "open": 4, "overlaps": 2}
// with "error" after "ok" when something failed, the drawing's counts only once it was read, and
// "overlaps" null until overlap detection ran.

#include <cstddef>
#include <optional>
#include <string>

#include "cleanup/clean_report.hpp"
#include "cli/report_text.hpp"

namespace dxfclean::cli {

struct RunReport {
    std::string input, output;
    cleanup::CleanReport run;           // the steps, and whether and how the command failed
    std::optional<PathCounts> drawing;  // as the steps left it, once read
    std::optional<std::size_t> overlaps;
};

std::string run_report_json(const RunReport& report);

// Replaces `path` in one step. Throws dxfclean::Error "cannot write <path>: <reason>".
void write_run_report(const std::string& path, const RunReport& report);

}  // namespace dxfclean::cli
