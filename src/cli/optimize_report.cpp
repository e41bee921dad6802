/*
 * Turns a worked-on or skipped file into one report line, as text or as a JSON object. The
 * builders only return strings, without a line end; emit_outcome does the printing and chooses the
 * form and the stream. Text and JSON read the same FileOutcome and pass a failure's message
 * through problem_of, so both word it alike.
 */
#include "cli/optimize_report.hpp"

#include "cli/json_members.hpp"
#include "cli/steps_json.hpp"
#include "cli/verbosity.hpp"
#include "common/console.hpp"
#include "json/json_io.hpp"

namespace dxfclean::cli {
namespace {

// The error without a leading "<source>: ", which the line already starts with.
std::string problem_of(const FileOutcome& outcome) {
    // The prefix is cut only when it matches in full: for source "a.dxf", "a.dxf: no paths"
    // becomes "no paths", while an error that names another file stays whole. An error shorter
    // than the prefix compares unequal and is returned as it is.
    const std::string prefix = outcome.file.source + ": ";
    if (outcome.error.compare(0, prefix.size(), prefix) == 0)
        return outcome.error.substr(prefix.size());
    return outcome.error;
}

}  // namespace

std::string outcome_text(const FileOutcome& outcome) {
    const std::string& source = outcome.file.source;
    // A failure returns before the counts and outputs are read, since a file with a problem has no
    // outputs and front() below needs one.
    if (!outcome.ok) return source + ": failed: " + problem_of(outcome);
    std::string text = source + ": paths " + std::to_string(outcome.paths_before) + " -> " +
                       std::to_string(outcome.after.paths) + " (closed " +
                       std::to_string(outcome.after.closed) + ", open " +
                       std::to_string(outcome.after.open) + "), overlaps ";
    // An empty optional means the overlaps could not be counted, which is not the same as
    // "overlaps 0", so the reason is given instead.
    text += outcome.overlaps ? std::to_string(*outcome.overlaps)
                             : "unknown (" + outcome.overlap_error + ")";
    text += ", " + format_seconds(outcome.seconds) + " s -> ";
    for (const PlannedOutput& output : outcome.file.outputs) {
        // The first element is recognised by its address, so the loop variable has to stay a
        // reference; a copy would never match and the list would start with a comma.
        if (&output != &outcome.file.outputs.front()) text += ", ";
        text += output.path;
    }
    return text;
}

std::string outcome_json(const FileOutcome& outcome) {
    std::string out = "{";
    add_string(out, "file", outcome.file.source);
    add_member(out, "ok");
    out += outcome.ok ? "true" : "false";
    if (!outcome.ok) {
        add_string(out, "error", problem_of(outcome));
    } else {
        const std::vector<PlannedOutput>& outputs = outcome.file.outputs;
        // "output" holds the first format's path even when there are several, so a reader of
        // single outputs needs no change. "outputs" joins it from two formats on and repeats that
        // first path.
        add_string(out, "output", outputs.front().path);
        if (outputs.size() > 1) {
            add_member(out, "outputs");
            out += '[';
            for (const PlannedOutput& output : outputs) {
                if (&output != &outputs.front()) out += ", ";
                dxf::append_json_string(out, output.path);
            }
            out += ']';
        }
        add_count(out, "paths_before", outcome.paths_before);
        add_count(out, "paths_after", outcome.after.paths);
        add_count(out, "closed", outcome.after.closed);
        add_count(out, "open", outcome.after.open);
        add_member(out, "overlaps");
        // The key stays with a null value, so that a missing count can be told from 0.
        out += outcome.overlaps ? std::to_string(*outcome.overlaps) : "null";
        if (!outcome.overlaps) add_string(out, "overlaps_error", outcome.overlap_error);
        if (outcome.report && outcome.report->travel)
            add_travel(out, outcome.report->travel->before, outcome.report->travel->after);
    }
    // The members from here on serve failures too. Steps, settings and fitting each depend on
    // their own value being present, so a failed file still shows how far it came.
    add_member(out, "seconds");
    dxf::append_json_number(out, outcome.seconds);
    if (outcome.report) add_steps(out, outcome.report->steps);
    if (outcome.tolerance) add_settings(out, *outcome.tolerance, outcome.gap, outcome.unit);
    if (outcome.fitted) add_fit_arcs(out, outcome.fit_arcs, *outcome.fitted);
    if (outcome.ok) add_ignored(out, outcome.ignored);
    // Named only where there is something, so that a drawing without them reads as before.
    if (outcome.ok && !outcome.hidden.empty()) add_layer_counts(out, "hidden", outcome.hidden);
    if (outcome.ok && !outcome.excluded.empty())
        add_layer_counts(out, "excluded", outcome.excluded);
    out += '}';
    return out;
}

std::string skipped_text(const Plan::Skipped& skipped) {
    return skipped.source + ": skipped: " + skipped.reason;
}

std::string skipped_json(const Plan::Skipped& skipped) {
    std::string out = "{";
    add_string(out, "file", skipped.source);
    add_string(out, "skipped", skipped.reason);
    out += '}';
    return out;
}

// The captured log comes before the line that sums the file up. In JSON mode a failure also goes
// through console::line, because its "ok": false marks it; in text mode the stream sets it apart.
void emit_outcome(const FileOutcome& outcome, bool json) {
    show_work_log(outcome.log);
    if (json) {
        console::line(outcome_json(outcome));
    } else if (outcome.ok) {
        console::line(outcome_text(outcome));
    } else {
        console::trace(outcome_text(outcome));
    }
}

}  // namespace dxfclean::cli
