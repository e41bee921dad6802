#include "cli/optimize_file.hpp"

#include <chrono>
#include <exception>
#include <filesystem>
#include <system_error>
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

// Folders below the output folder that mirror the source's subfolders are made on demand.
void make_folder_for(const std::string& output) {
    const std::filesystem::path folder = std::filesystem::path(output).parent_path();
    if (folder.empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) throw Error("cannot write " + output + ": cannot make its folder: " + ec.message());
}

void optimize_into(FileOutcome& outcome, std::size_t index, OutputClaims& claims) {
    const PlannedFile& file = outcome.file;
    ClaimGuard claim(claims, index);
    if (!file.problem.empty()) throw Error(file.problem);
    if (const std::string taken = claims.wait_for_rivals(index); !taken.empty()) throw Error(taken);
    PathList paths = load_drawing(file.source).paths;
    claim.take();
    outcome.paths_before = paths.size();
    // Overlap detection keeps to the extents from before the run, as the preview window does.
    const Extents extents = extents_or_zero(paths);
    const bool cleaned = cleanup::run_clean_steps(paths);
    count_overlaps(paths, extents, outcome);
    outcome.after = count_paths(paths);
    if (!cleaned) throw Error("the optimisation failed; nothing saved");
    WriteScope writing;
    if (!writing.allowed()) throw Error("interrupted; nothing saved");
    for (const PlannedOutput& output : file.outputs) {
        make_folder_for(output.path);
        dxf::export2dxf(output.path, paths);
    }
}

}  // namespace

FileOutcome optimize_file(const PlannedFile& file, std::size_t index, OutputClaims& claims) {
    FileOutcome outcome;
    outcome.file = file;
    const auto start = std::chrono::steady_clock::now();
    {
        console::ScopedSink scope(outcome.log);
        try {
            optimize_into(outcome, index, claims);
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
