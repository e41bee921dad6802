#include "cli/optimize_file.hpp"

#include <chrono>
#include <exception>
#include <filesystem>
#include <system_error>
#include <vector>

#include "cleanup/cancel.hpp"
#include "cleanup/check_overlap.hpp"
#include "cleanup/optimize.hpp"
#include "cli/drawing_file.hpp"
#include "cli/interrupt.hpp"
#include "cli/optimize_report.hpp"
#include "cli/progress.hpp"
#include "common/error.hpp"
#include "dxf/units.hpp"
#include "model/bbox.hpp"

namespace dxfclean::cli {
namespace {

// The overlaps found, or nothing when detection failed (the outcome says why).
std::optional<std::vector<OverlapSpan>> find_overlaps(const PathList& paths,
                                                      const Extents& extents,
                                                      FileOutcome& outcome) {
    std::vector<OverlapSpan> spans;
    try {
        cleanup::check_overlap(paths, extents, spans);
        outcome.overlaps = spans.size();
        return spans;
    } catch (const std::exception& e) {
        outcome.overlap_error = e.what();
        return std::nullopt;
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

// A file that fails leaves none of its outputs behind.
void remove_written(FileOutcome& outcome) {
    for (const std::string& path : outcome.written) {
        std::error_code ec;
        std::filesystem::remove(path, ec);
    }
    outcome.written.clear();
}

void optimize_into(FileOutcome& outcome, std::size_t index, OutputClaims& claims,
                   const CleanOptions& options, ProgressLines& progress) {
    const PlannedFile& file = outcome.file;
    ClaimGuard claim(claims, index);
    if (!file.problem.empty()) throw Error(file.problem);
    if (const std::string taken = claims.wait_for_rivals(index); !taken.empty()) throw Error(taken);
    dxf::ImportedDrawing drawing = import_dxf_file(file.source);
    cleanup::cancel_point();
    claim.take();
    outcome.ignored = drawing.ignored;
    dxf::JsonDrawing result{std::move(drawing.paths), std::nullopt, std::move(drawing.styles)};
    PathList& paths = result.paths;
    outcome.paths_before = paths.size();
    require_finite_extent(paths);
    outcome.tolerance = get_bbox_tol(paths, options.settings.tolerance).tol;
    outcome.gap = options.settings.gap;
    outcome.unit = dxf::unit_name(drawing.insunits);
    // Overlap detection keeps to the extents from before the run, as the preview window does.
    const Extents extents = extents_or_zero(paths);
    cleanup::CleanReport& report = outcome.report.emplace();
    const bool cleaned =
        cleanup::run_clean_steps(paths, report, options.settings, progress.hook());
    progress.step("check_overlap");
    result.overlaps = find_overlaps(paths, extents, outcome);
    if (outcome.overlaps) report.overlaps = *outcome.overlaps;
    outcome.after = count_paths(paths);
    if (!cleaned) throw Error("the optimisation failed: " + report.error + "; nothing saved");
    WriteScope writing;
    if (!writing.allowed()) throw Error("interrupted; nothing saved");
    progress.step("writing");
    try {
        for (const PlannedOutput& output : file.outputs) {
            make_folder_for(output.path);
            const auto counts = write_output(output.format, output.path, result,
                                             drawing.insunits, options.writing());
            outcome.written.push_back(output.path);
            if (options.fit_arcs > 0 && counts && !outcome.fitted) {
                outcome.fit_arcs = options.fit_arcs;
                outcome.fitted = counts;
            }
        }
    } catch (...) {
        remove_written(outcome);
        throw;
    }
}

}  // namespace

FileOutcome optimize_file(const PlannedFile& file, std::size_t index, OutputClaims& claims,
                          const CleanOptions& options) {
    FileOutcome outcome;
    outcome.file = file;
    const auto start = std::chrono::steady_clock::now();
    {
        console::ScopedSink scope(outcome.log);
        ProgressLines progress(file.source);
        try {
            optimize_into(outcome, index, claims, options, progress);
            outcome.ok = true;
        } catch (const std::exception& e) {
            outcome.error = e.what();
        } catch (const cleanup::RunCancelled&) {
            outcome.error = "interrupted; nothing saved";
        }
    }
    if (outcome.ok) {
        // The outcome must be reportable too; one that cannot be is a failure with no output.
        try {
            (void)outcome_json(outcome);
        } catch (const std::exception& e) {
            remove_written(outcome);
            outcome.ok = false;
            outcome.error = std::string("cannot report the result: ") + e.what();
        }
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    outcome.seconds = took.count();
    return outcome;
}

bool closes_completely(const FileOutcome& outcome) {
    return outcome.ok && outcome.after.open == 0 && outcome.overlaps == std::size_t{0};
}

}  // namespace dxfclean::cli
