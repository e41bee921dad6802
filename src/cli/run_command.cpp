/*
 * Carries out "run": parses the arguments, reads IN, applies the steps to one shared StepState and
 * writes OUT, then the optional report. run_and_save fills the RunReport as it goes, so a run that
 * fails midway still has something to report. Interruption is kept apart from failure: it has its
 * own exit status, is checked again between the stages, and stops the report from being written.
 */
#include <exception>
#include <filesystem>
#include <optional>
#include <system_error>

#include "cleanup/cancel.hpp"
#include "cli/args.hpp"
#include "cli/clean_options.hpp"
#include "cli/commands.hpp"
#include "cli/drawing_file.hpp"
#include "cli/interrupt.hpp"
#include "cli/progress.hpp"
#include "cli/report_text.hpp"
#include "cli/run_report.hpp"
#include "cli/steps.hpp"
#include "cli/ordered_capture.hpp"
#include "cli/usage.hpp"
#include "cli/verbosity.hpp"
#include "common/console.hpp"
#include "common/error.hpp"
#include "model/bbox.hpp"
#include "dxf/units.hpp"

namespace dxfclean::cli {
namespace {

// An empty `extents` means that they are taken from the drawing, and an empty `report` that none
// is written.
struct RunArgs {
    std::vector<Step> steps;
    std::optional<Extents> extents;
    std::optional<std::string> report;
    std::string in, out;
    CleanOptions clean;
};

// weakly_canonical resolves links and dot segments, so two spellings of one existing file match,
// such as "a.json" and "./a.json". Unlike canonical it also accepts a path that does not exist
// yet, as OUT and the report may not.
bool same_file(const std::string& a, const std::string& b) {
    std::error_code ec;
    return std::filesystem::weakly_canonical(a, ec) == std::filesystem::weakly_canonical(b, ec);
}

void check_format(const std::string& path, const char* role) {
    if (!format_of(path))
        throw UsageError(std::string("run: ") + role + " \"" + path +
                         "\" must end in .dxf or .json");
}

// Returns nullopt when help is asked for. That happens at once, so missing operands or a bad
// option after the help flag no longer matter, while a bad one before it throws first.
std::optional<RunArgs> parse_run_args(const std::vector<std::string>& args) {
    RunArgs parsed;
    std::vector<std::string> operands;
    ArgReader reader(args);
    while (reader.next()) {
        if (reader.is_help()) return std::nullopt;
        if (read_clean_option(reader, parsed.clean)) continue;
        if (auto steps = reader.option({"--steps"})) {
            // Repeated --steps options add up in the order given instead of replacing each other.
            for (const Step& step : parse_steps(*steps)) parsed.steps.push_back(step);
        } else if (auto extents = reader.option({"--extents"})) {
            parsed.extents = parse_extents(*extents);
        } else if (reader.is_flag({"--verbose"})) {
            set_verbose(true);
        } else if (auto report = reader.option({"--report"})) {
            if (report->empty()) throw UsageError("--report: empty file name");
            parsed.report = *report;
        } else {
            // Operands come last in the chain, once no option has matched the argument.
            operands.push_back(reader.operand());
        }
    }
    if (operands.size() != 2) throw UsageError("run: expected IN and OUT");
    parsed.in = operands[0];
    parsed.out = operands[1];
    check_format(parsed.in, "IN");
    check_format(parsed.out, "OUT");
    // Checked only now because IN and OUT may follow --report on the command line. The report is
    // written last and would replace the drawing.
    if (parsed.report &&
        (same_file(*parsed.report, parsed.in) || same_file(*parsed.report, parsed.out)))
        throw UsageError("--report: the report must not take the place of IN or OUT");
    return parsed;
}

// Runs the steps in order; false after a failure, which is reported in one line naming the input
// file and the reason (the run's own error line and trace only with --verbose).
bool run_steps(const RunArgs& args, StepState& state, cleanup::CleanReport& report,
               ProgressLines& progress) {
    const cleanup::StepHook hook = progress.hook();
    const cleanup::LayerHook each_layer = progress.layer_hook();
    for (const Step& step : args.steps) {
        // Being interrupted is not a failed step, so this returns true and leaves it to the caller
        // to ask interrupted() before anything is written.
        if (interrupted()) return true;
        OrderedCapture log;
        bool ok = false;
        std::optional<std::string> error;
        {
            // The inner block ends the redirection before show_work_log passes on what was
            // captured.
            const console::ScopedSink scope(log);
            try {
                // A step can fail by returning false, with its reason in the report, or by
                // throwing. `ok` starts as false, so both ways reach the failure line below with
                // `error` set.
                ok = run_step(step, state, &report, hook, each_layer);
                if (!ok) error = report.error;
            } catch (const std::exception& e) {
                error = e.what();
                show_trace(e);
            }
        }
        show_work_log(log);
        if (!ok) {
            console::trace(args.in + ": step " + step_name(step) + " failed: " + *error);
            return false;
        }
    }
    return true;
}

std::string describe_result(const std::string& out, const dxf::JsonDrawing& result) {
    std::string text = "wrote " + out + ": " + describe_counts(count_paths(result.paths));
    // No overlap count is named unless detection ran; "0 overlaps" means that it ran and found
    // none.
    if (result.overlaps) text += ", " + std::to_string(result.overlaps->size()) + " overlaps";
    return text;
}

// Records failures outside the steps, in reading or writing, in the same fields the steps use, so
// the report has a single place for "ok" and "error".
void note_failure(RunReport& report, const std::exception& e) {
    report.run.failed = true;
    report.run.error = e.what();
}

// Reads, runs the steps and writes OUT; returns the exit status and fills `report`.
int run_and_save(const RunArgs& args, RunReport& report) {
    StepState state;
    state.settings = args.clean.settings;
    std::int64_t insunits = 0;
    ProgressLines progress(args.in);
    state.by_layer = args.clean.by_layer;
    try {
        dxf::ImportOptions import_options;
        import_options.include_hidden = args.clean.layers.include_hidden;
        dxf::JsonDrawing drawing =
            load_drawing(args.in, insunits, import_options, report.hidden);
        state.paths = std::move(drawing.paths);
        state.overlaps = std::move(drawing.overlaps);
        state.styles = std::move(drawing.styles);
        // Paths are chosen by layer before the extent is checked and the tolerance derived, so
        // paths left out affect neither.
        report.excluded = apply_layer_choice(state.paths, state.styles, args.clean.layers);
        try {
            require_finite_extent(state.paths);
        } catch (const std::exception& e) {
            // The extent check is not told the file name, so it is added here; the outer handler
            // then reports this like a failed read.
            throw Error(args.in + ": " + e.what());
        }
    } catch (const std::exception& e) {
        console::trace(e.what());
        note_failure(report, e);
        return exit_failed;
    }
    // Taken before the steps run, because they change the paths from which a tolerance may be
    // derived.
    report.tolerance = get_bbox_tol(state.paths, state.settings.tolerance).tol;
    report.gap = state.settings.gap;
    report.unit = dxf::unit_name(insunits);
    // Like the preview window, overlap detection keeps to the extents the drawing had when read.
    state.extents = args.extents ? *args.extents : extents_or_zero(state.paths);
    const bool ran = run_steps(args, state, report.run, progress);
    // Counted before the failure check, so the report shows what a failed run left, and before the
    // paths are moved into `result` below.
    report.drawing = count_paths(state.paths);
    if (state.overlaps) report.overlaps = state.overlaps->size();
    if (!ran) return exit_failed;
    if (interrupted()) return interrupted_status();
    const dxf::JsonDrawing result{std::move(state.paths), std::move(state.overlaps),
                                  std::move(state.styles)};
    try {
        WriteScope writing;
        // A refusal leaves before save_drawing is called, so OUT is not touched.
        if (!writing.allowed()) return interrupted_status();
        progress.step("writing");
        const auto counts =
            save_drawing(args.out, result, args.clean.writing(), args.clean.keep_layers);
        // `counts` is empty when the format written counts no vertices, as with JSON; the report
        // then has no fitting entry although --fit-arcs was given.
        if (args.clean.fit_arcs > 0 && counts) {
            report.fit_arcs = args.clean.fit_arcs;
            report.fitted = counts;
        }
    } catch (const std::exception& e) {
        console::trace(e.what());
        note_failure(report, e);
        return exit_failed;
    }
    console::line(describe_result(args.out, result));
    return exit_ok;
}

}  // namespace

// Parsing stays outside the try blocks, so a UsageError goes on to the caller. Help returns before
// any file is read.
int run_command(const std::vector<std::string>& args) {
    const std::optional<RunArgs> parsed = parse_run_args(args);
    if (!parsed) {
        print_help(run_help());
        return exit_ok;
    }
    RunReport report;
    report.input = parsed->in;
    report.output = parsed->out;
    int status = exit_ok;
    try {
        // The first signal stops the steps at their next cancel point.
        const cleanup::CancelScope cancel(stop_request());
        // A cancellation thrown from here skips the report, while an ordinary failure comes back
        // as a status and still gets one.
        status = run_and_save(*parsed, report);
    } catch (const cleanup::RunCancelled&) {
        return interrupted_status();
    }
    // An interrupted run leaves no file behind, the report included.
    if (interrupted()) return interrupted_status();
    if (!parsed->report) return status;
    try {
        WriteScope writing;
        if (!writing.allowed()) return interrupted_status();
        write_run_report(*parsed->report, report);
    } catch (const std::exception& e) {
        // A report that cannot be written makes even a successful run return exit_failed, although
        // OUT is already in place.
        console::trace(e.what());
        return exit_failed;
    }
    return status;
}

}  // namespace dxfclean::cli
