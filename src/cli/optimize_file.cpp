#include "cli/optimize_file.hpp"

#include <chrono>
#include <exception>
#include <vector>

#include "cleanup/check_overlap.hpp"
#include "cleanup/optimize.hpp"
#include "cli/drawing_file.hpp"
#include "cli/interrupt.hpp"
#include "common/error.hpp"
#include "dxf/export.hpp"
#include "model/bbox.hpp"

namespace dxfclean::cli {
namespace {

void count_overlaps(const PathList& paths, const Extents& extents, FileOutcome& outcome) {
    std::vector<OverlapSpan> spans;
    try {
        cleanup::check_overlap(paths, extents, spans);
        outcome.overlaps = spans.size();
    } catch (const std::exception& e) {
        outcome.overlap_error = e.what();
    }
}

void optimize_into(FileOutcome& outcome) {
    const PlannedFile& file = outcome.file;
    if (!file.problem.empty()) throw Error(file.problem);
    PathList paths = load_drawing(file.source).paths;
    outcome.paths_before = paths.size();
    // Overlap detection keeps to the extents from before the run, as the preview window does.
    const Extents extents = extents_or_zero(paths);
    const bool cleaned = cleanup::run_clean_steps(paths);
    count_overlaps(paths, extents, outcome);
    outcome.after = count_paths(paths);
    if (!cleaned) throw Error("the optimisation failed; nothing saved");
    WriteScope writing;
    if (!writing.allowed()) throw Error("interrupted; nothing saved");
    dxf::export2dxf(file.output, paths);
}

}  // namespace

FileOutcome optimize_file(const PlannedFile& file) {
    FileOutcome outcome;
    outcome.file = file;
    const auto start = std::chrono::steady_clock::now();
    {
        console::ScopedSink scope(outcome.log);
        try {
            optimize_into(outcome);
            outcome.ok = true;
        } catch (const std::exception& e) {
            outcome.error = e.what();
        }
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    outcome.seconds = took.count();
    return outcome;
}

}  // namespace dxfclean::cli
