#include <exception>
#include <optional>

#include "cli/args.hpp"
#include "cli/commands.hpp"
#include "cli/drawing_file.hpp"
#include "cli/interrupt.hpp"
#include "cli/report_text.hpp"
#include "cli/steps.hpp"
#include "cli/usage.hpp"
#include "common/console.hpp"

namespace dxfclean::cli {
namespace {

struct RunArgs {
    std::vector<Step> steps;
    std::optional<Extents> extents;
    std::string in, out;
};

void check_format(const std::string& path, const char* role) {
    if (!format_of(path))
        throw UsageError(std::string("run: ") + role + " \"" + path +
                         "\" must end in .dxf or .json");
}

std::optional<RunArgs> parse_run_args(const std::vector<std::string>& args) {
    RunArgs parsed;
    std::vector<std::string> operands;
    ArgReader reader(args);
    while (reader.next()) {
        if (reader.is_help()) return std::nullopt;
        if (auto steps = reader.option({"--steps"})) {
            for (const Step& step : parse_steps(*steps)) parsed.steps.push_back(step);
        } else if (auto extents = reader.option({"--extents"})) {
            parsed.extents = parse_extents(*extents);
        } else {
            operands.push_back(reader.operand());
        }
    }
    if (operands.size() != 2) throw UsageError("run: expected IN and OUT");
    parsed.in = operands[0];
    parsed.out = operands[1];
    check_format(parsed.in, "IN");
    check_format(parsed.out, "OUT");
    return parsed;
}

// Runs the steps in order; false after a failure, which is reported naming the input file.
bool run_steps(const RunArgs& args, StepState& state) {
    for (const Step& step : args.steps) {
        if (interrupted()) return true;
        try {
            if (!run_step(step, state)) {
                console::trace(args.in + ": step " + step_name(step) + " failed");
                return false;
            }
        } catch (const std::exception& e) {
            console::trace(args.in + ": step " + step_name(step) + " failed: " + e.what());
            console::trace_exception(e);
            return false;
        }
    }
    return true;
}

std::string describe_result(const std::string& out, const dxf::JsonDrawing& result) {
    std::string text = "wrote " + out + ": " + describe_counts(count_paths(result.paths));
    if (result.overlaps) text += ", " + std::to_string(result.overlaps->size()) + " overlaps";
    return text;
}

}  // namespace

int run_command(const std::vector<std::string>& args) {
    const std::optional<RunArgs> parsed = parse_run_args(args);
    if (!parsed) {
        print_help(run_help());
        return exit_ok;
    }
    StepState state;
    try {
        dxf::JsonDrawing drawing = load_drawing(parsed->in);
        state.paths = std::move(drawing.paths);
        state.overlaps = std::move(drawing.overlaps);
    } catch (const std::exception& e) {
        console::trace(e.what());
        return exit_failed;
    }
    // Like the preview window, overlap detection keeps to the extents the drawing had when read.
    state.extents = parsed->extents ? *parsed->extents : extents_or_zero(state.paths);
    if (!run_steps(*parsed, state)) return exit_failed;
    if (interrupted()) return exit_interrupted;
    const dxf::JsonDrawing result{std::move(state.paths), std::move(state.overlaps)};
    try {
        WriteScope writing;
        if (!writing.allowed()) return exit_interrupted;
        save_drawing(parsed->out, result);
    } catch (const std::exception& e) {
        console::trace(e.what());
        return exit_failed;
    }
    console::line(describe_result(parsed->out, result));
    return exit_ok;
}

}  // namespace dxfclean::cli
