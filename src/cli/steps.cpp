/*
 * Turns the step list and the extents given on the command line into values, and runs one step at
 * a time on a drawing held in a StepState. One table ties each step's text name to its kind and
 * serves parsing, naming and the lookup of the pass steps. run_step drops outdated overlaps, sends
 * "clean" to the full pass sequence and the other kinds through apply, and fills the report. The
 * steps share the state, so their order matters: closed_only resets the extents that a later
 * check_overlap reads.
 */
#include "cli/steps.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <utility>

#include "cleanup/by_layer.hpp"
#include "cleanup/check_overlap.hpp"
#include "cleanup/check_selfintersection.hpp"
#include "cleanup/clean_steps.hpp"
#include "cleanup/optimize.hpp"
#include "cleanup/order/order_step.hpp"
#include "cleanup/pass1.hpp"
#include "cleanup/pass2.hpp"
#include "cleanup/pass3.hpp"
#include "cleanup/pass4.hpp"
#include "cleanup/pass5.hpp"
#include "cleanup/remove_spike.hpp"
#include "cli/report_text.hpp"
#include "cli/usage.hpp"

namespace dxfclean::cli {
namespace {

struct StepInfo {
    std::string_view name;
    StepKind kind;
    bool takes_tol;
};

// The size must match the rows, since a spare row would be filled with an empty name and kind
// pass1. The names of the six pass rows are also the keys apply hands to find_clean_step.
constexpr std::array<StepInfo, 14> step_table{{
    {"pass1", StepKind::pass1, false},
    {"pass2", StepKind::pass2, false},
    {"pass3", StepKind::pass3, false},
    {"pass4", StepKind::pass4, false},
    {"pass4_skip_tiny", StepKind::pass4_skip_tiny, false},
    {"pass5", StepKind::pass5, false},
    {"merge_openpath", StepKind::merge_openpath, true},
    {"remove_online", StepKind::remove_online, true},
    {"remove_spike", StepKind::remove_spike, false},
    {"check_selfintersection", StepKind::check_selfintersection, false},
    {"clean", StepKind::clean, false},
    {"closed_only", StepKind::closed_only, false},
    {"check_overlap", StepKind::check_overlap, false},
    {"order", StepKind::order, false},
}};

// Every StepKind has a row, so the last return only gives the function a valid reference on all
// paths.
const StepInfo& info_of(StepKind kind) {
    for (const StepInfo& info : step_table)
        if (info.kind == kind) return info;
    return step_table[0];
}

// A whole finite number, or nothing.
std::optional<double> parse_number(std::string_view text) {
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so "0.5mm" fails the end check. It
    // also accepts "inf" and "nan", which isfinite turns away.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() ||
        !std::isfinite(value))
        return std::nullopt;
    return value;
}

Step parse_one(std::string_view entry) {
    if (entry.empty()) throw UsageError("--steps: empty step name in the list");
    const auto eq = entry.find('=');
    const std::string_view name = entry.substr(0, eq);
    for (const StepInfo& info : step_table) {
        if (info.name != name) continue;
        if (!info.takes_tol) {
            if (eq != std::string_view::npos)
                throw UsageError("--steps: " + std::string(name) + " takes no value");
            return {info.kind, 0};
        }
        if (eq == std::string_view::npos)
            throw UsageError("--steps: " + std::string(name) + " needs a tolerance: " +
                             std::string(name) + "=TOL");
        // Everything after the first '=' must be one number: "merge_openpath=0.5=1" hands on
        // "0.5=1" and is refused, as is an empty value, while 0 passes.
        const auto tol = parse_number(entry.substr(eq + 1));
        if (!tol || *tol < 0)
            throw UsageError("--steps: " + std::string(name) +
                             ": the tolerance must be a number >= 0, not \"" +
                             std::string(entry.substr(eq + 1)) + "\"");
        return {info.kind, *tol};
    }
    throw UsageError("--steps: unknown step \"" + std::string(name) +
                     "\" (see dxfclean-cli run --help)");
}

// A new kind counts as changing the drawing unless it is excepted here, so run_step drops earlier
// overlaps for it.
bool changes_drawing(StepKind kind) {
    return kind != StepKind::check_overlap;
}

// Runs a step other than "clean"; returns what it changed, in its own terms.
cleanup::StepChanges apply(const Step& step, StepState& state) {
    PathList& paths = state.paths;
    switch (step.kind) {
        case StepKind::pass1:
        case StepKind::pass2:
        case StepKind::pass3:
        case StepKind::pass4:
        case StepKind::pass4_skip_tiny:
        case StepKind::pass5:
            return cleanup::find_clean_step(info_of(step.kind).name)->run(paths, state.settings);
        case StepKind::merge_openpath: {
            // Every join takes a path out of the drawing; joining never opens a closed path.
            const PathCounts before = count_paths(paths);
            cleanup::merge_openpath(paths, step.tol);
            const PathCounts after = count_paths(paths);
            return {{"joins_made", before.paths - after.paths},
                    {"paths_closed", after.closed - before.closed}};
        }
        case StepKind::remove_online:
            return {{"covered_removed", cleanup::remove_online(paths, step.tol)}};
        case StepKind::remove_spike:
            return {{"spikes_removed", cleanup::remove_spike(paths)}};
        case StepKind::check_selfintersection:
            return {{"self_crossings_split", cleanup::check_selfintersection(paths)}};
        case StepKind::closed_only: {
            const std::size_t removed = cleanup::remove_open_paths(paths);
            // A later check_overlap must work from the paths that are left, not from the extents
            // of the drawing as read.
            state.extents = extents_or_zero(paths);
            return {{"open_removed", removed}};
        }
        case StepKind::check_overlap: {
            // The search fills a local list that is stored only once complete, so a throw leaves
            // no half-filled result. The count is read before the move, and a stored empty list
            // still tells that the search ran.
            std::vector<OverlapSpan> found;
            if (state.by_layer)
                cleanup::check_overlap_by_layer(paths, state.styles, state.extents, found);
            else
                cleanup::check_overlap(paths, state.extents, found);
            const std::size_t count = found.size();
            state.overlaps = std::move(found);
            return {{"overlaps_found", count}};
        }
        case StepKind::order:
            return cleanup::run_order_step(paths, state.settings, state.travel, true);
        // run_step handles clean before it calls apply; the case is listed so that the switch
        // names every kind.
        case StepKind::clean:
            break;
    }
    return {};
}

}  // namespace

std::vector<Step> parse_steps(std::string_view list) {
    std::vector<Step> steps;
    // "pass1," leaves an empty rest after the comma, which goes round once more and makes
    // parse_one throw.
    while (true) {
        const auto comma = list.find(',');
        steps.push_back(parse_one(list.substr(0, comma)));
        if (comma == std::string_view::npos) return steps;
        list.remove_prefix(comma + 1);
    }
}

Extents parse_extents(std::string_view text) {
    double v[4];
    for (int i = 0; i < 4; ++i) {
        const auto comma = text.find(',');
        // The first three numbers need a comma after them and the fourth must have none: "1,2,3"
        // fails at i = 2, "1,2,3,4,5" at i = 3.
        if ((i < 3) != (comma != std::string_view::npos))
            throw UsageError("--extents: expected four numbers MINX,MINY,MAXX,MAXY");
        const auto number = parse_number(text.substr(0, comma));
        if (!number)
            throw UsageError("--extents: \"" + std::string(text.substr(0, comma)) +
                             "\" is not a finite number");
        v[i] = *number;
        if (comma != std::string_view::npos) text.remove_prefix(comma + 1);
    }
    if (v[0] > v[2] || v[1] > v[3])
        throw UsageError("--extents: MINX must not exceed MAXX, nor MINY MAXY");
    return {v[0], v[1], v[2], v[3]};
}

std::string step_name(const Step& step) {
    const StepInfo& info = info_of(step.kind);
    std::string name(info.name);
    if (info.takes_tol) {
        char buf[32];
        // to_chars gives the shortest text that reads back as the same double, at most 24
        // characters, so the buffer suffices and parse_one gets the same step back from the name.
        const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, step.tol);
        name += '=';
        name.append(buf, end);
    }
    return name;
}

bool run_step(const Step& step, StepState& state, cleanup::CleanReport* report,
              const cleanup::StepHook& hook, const cleanup::LayerHook& each_layer) {
    cleanup::CleanReport unused;
    if (!report) report = &unused;
    // Done before the step runs, so a step that fails halfway leaves no outdated overlaps either.
    if (changes_drawing(step.kind)) state.overlaps.reset();
    if (step.kind == StepKind::clean) {
        cleanup::CleanReport clean;
        const bool ok =
            state.by_layer
                ? cleanup::run_clean_steps_by_layer(state.paths, state.styles, clean,
                                                    state.settings, hook, each_layer)
                : cleanup::run_clean_steps(state.paths, clean, state.settings, hook);
        for (cleanup::StepReport& done : clean.steps) report->steps.push_back(std::move(done));
        // Keep the "before" of the first ordering and take the newest "after": 500 to 300 followed
        // by 300 to 280 becomes 500 to 280.
        if (clean.travel)
            state.travel = cleanup::Travel{state.travel ? state.travel->before : clean.travel->before,
                                           clean.travel->after};
        report->travel = state.travel;
        report->failed = clean.failed;
        report->error = std::move(clean.error);
        return ok;
    }
    if (hook) hook(step_name(step), false);
    try {
        cleanup::run_reported(step_name(step), state.paths, report->steps,
                              [&](PathList&) { return apply(step, state); });
        report->travel = state.travel;
    } catch (const std::exception& e) {
        // Note the failure in the report, then rethrow the same exception, so that the caller gets
        // both.
        report->failed = true;
        report->error = e.what();
        throw;
    }
    return true;
}

}  // namespace dxfclean::cli
