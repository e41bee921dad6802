/*
 * Takes one planned file from import to saved outputs and records the result in a FileOutcome.
 * optimize_into does the work in a fixed order: wait for rivals, import, choose layers, clean,
 * look for overlaps, write. It reports failure by throwing. optimize_file wraps it: it redirects
 * the console to the outcome's log, turns exceptions into the error text, checks that the outcome
 * can be reported and takes the time.
 */
#include "cli/optimize_file.hpp"

#include <chrono>
#include <exception>
#include <filesystem>
#include <system_error>
#include <vector>

#include "cleanup/by_layer.hpp"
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
#include "model/layer_paths.hpp"

namespace dxfclean::cli {
namespace {

// The overlaps found, or nothing when detection failed (the outcome says why).
// With `by_layer`, within each layer only.
std::optional<std::vector<OverlapSpan>> find_overlaps(const PathList& paths,
                                                      const DrawingStyles& styles, bool by_layer,
                                                      const Extents& extents,
                                                      FileOutcome& outcome) {
    std::vector<OverlapSpan> spans;
    try {
        if (by_layer)
            cleanup::check_overlap_by_layer(paths, styles, extents, spans);
        else
            cleanup::check_overlap(paths, extents, spans);
        outcome.overlaps = spans.size();
        return spans;
    } catch (const std::exception& e) {
        // A failed detection does not fail the file: it is still saved, with the count left empty
        // and the reason kept here.
        outcome.overlap_error = e.what();
        return std::nullopt;
    }
}

// --require-closed=PATTERN: the open paths and overlaps of the matching layers alone, overlaps
// looked for among their paths only.
void check_layers(const dxf::JsonDrawing& result, const CleanOptions& options,
                  const Extents& extents, FileOutcome& outcome) {
    LayerChoice chosen(result.styles.layers().size());
    for (std::size_t i = 0; i < chosen.size(); ++i)
        chosen[i] = matches_any(options.closed_layers, result.styles.layers()[i].name);
    const PathList checked = select_layers(result.paths, result.styles, chosen);
    // Set before the detection, so closes_completely judges by the chosen layers even when their
    // overlaps cannot be counted.
    outcome.checked_open = count_paths(checked).open;
    std::vector<OverlapSpan> spans;
    try {
        if (options.by_layer)
            cleanup::check_overlap_by_layer(checked, result.styles, extents, spans);
        else
            cleanup::check_overlap(checked, extents, spans);
        outcome.checked_overlaps = spans.size();
    } catch (const std::exception&) {
        // An empty count is not equal to 0, so closes_completely takes it as overlaps left.
        outcome.checked_overlaps.reset();
    }
}

// Folders below the output folder that mirror the source's subfolders are made on demand.
void make_folder_for(const std::string& output) {
    const std::filesystem::path folder = std::filesystem::path(output).parent_path();
    // A bare name such as "part.dxf" has no folder to make.
    if (folder.empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) throw Error("cannot write " + output + ": cannot make its folder: " + ec.message());
}

// A file that fails leaves none of its outputs behind.
void remove_written(FileOutcome& outcome) {
    for (const std::string& path : outcome.written) {
        // The error is not looked at, so a file that cannot be removed does not keep the loop from
        // the others or replace the failure being reported.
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
    // An empty answer lets the file go on; any other text becomes its error, before the import has
    // cost anything.
    if (const std::string taken = claims.wait_for_rivals(index); !taken.empty()) throw Error(taken);
    dxf::ImportOptions import_options;
    import_options.include_hidden = options.layers.include_hidden;
    dxf::ImportedDrawing drawing = import_dxf_file(file.source, import_options);
    cleanup::cancel_point();
    // Reached only once the drawing has been read and the run was not cancelled, so a file that
    // fails earlier does not take its output names.
    claim.take();
    outcome.ignored = drawing.ignored;
    outcome.hidden = drawing.hidden;
    // Paths and styles are moved out of `drawing`; its `insunits` is still read below, for the
    // unit name and for writing. The overlaps stay empty until the detection has run.
    dxf::JsonDrawing result{std::move(drawing.paths), std::nullopt, std::move(drawing.styles)};
    PathList& paths = result.paths;
    outcome.excluded = apply_layer_choice(paths, result.styles, options.layers);
    // Counted after the layer choice, so paths in `excluded` are not part of it.
    outcome.paths_before = paths.size();
    require_finite_extent(paths);
    outcome.tolerance = get_bbox_tol(paths, options.settings.tolerance).tol;
    outcome.gap = options.settings.gap;
    outcome.unit = dxf::unit_name(drawing.insunits);
    // Overlap detection keeps to the extents from before the run, as the preview window does.
    const Extents extents = extents_or_zero(paths);
    // Made before the steps run, so that a failed run has a report too, from which its error is
    // taken below.
    cleanup::CleanReport& report = outcome.report.emplace();
    const bool cleaned =
        options.by_layer ? cleanup::run_clean_steps_by_layer(paths, result.styles, report,
                                                              options.settings, progress.hook(),
                                                              progress.layer_hook())
                         : cleanup::run_clean_steps(paths, report, options.settings,
                                                    progress.hook());
    progress.step("check_overlap");
    result.overlaps = find_overlaps(paths, result.styles, options.by_layer, extents, outcome);
    if (outcome.overlaps) report.overlaps = *outcome.overlaps;
    outcome.after = count_paths(paths);
    if (!options.closed_layers.empty()) check_layers(result, options, extents, outcome);
    // Thrown only now, so the outcome of a failed run still carries its path counts and overlaps.
    if (!cleaned) throw Error("the optimisation failed: " + report.error + "; nothing saved");
    WriteScope writing;
    // No output has been written at this point, so an interruption seen here has nothing to undo.
    if (!writing.allowed()) throw Error("interrupted; nothing saved");
    progress.step("writing");
    try {
        for (const PlannedOutput& output : file.outputs) {
            make_folder_for(output.path);
            const auto counts = write_output(output.format, output.path, result,
                                             drawing.insunits, options.writing(),
                                             options.keep_layers);
            // Listed only after the write has returned, so remove_written deletes just the names
            // this run has finished writing.
            outcome.written.push_back(output.path);
            // The first output that returns counts supplies the figures; later formats do not
            // replace them.
            if (options.fit_arcs > 0 && counts && !outcome.fitted) {
                outcome.fit_arcs = options.fit_arcs;
                outcome.fitted = counts;
            }
        }
    } catch (...) {
        // If the second of two formats fails, the first output goes too. The catch takes every
        // type, cancellation included, and passes it on unchanged.
        remove_written(outcome);
        throw;
    }
}

}  // namespace

FileOutcome optimize_file(const PlannedFile& file, std::size_t index, OutputClaims& claims,
                          const CleanOptions& options) {
    FileOutcome outcome;
    // A copy, so the outcome can be reported without the plan at hand.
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
    // The text is built only to see whether that throws, here where the outputs can still be
    // removed, and not later while printing.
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
    // Includes the time spent waiting for rivals.
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    outcome.seconds = took.count();
    return outcome;
}

bool closes_completely(const FileOutcome& outcome) {
    // With patterns given, only the matching layers count: 4 open paths elsewhere do not matter if
    // these have neither open paths nor overlaps.
    if (outcome.checked_open)
        return outcome.ok && *outcome.checked_open == 0 &&
               outcome.checked_overlaps == std::size_t{0};
    return outcome.ok && outcome.after.open == 0 && outcome.overlaps == std::size_t{0};
}

}  // namespace dxfclean::cli
