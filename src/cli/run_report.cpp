/*
 * Builds the JSON report of a run in one string and writes it to a file. Members whose value is
 * not there are mostly left out, so the keys present show how far the run came.
 */
#include "cli/run_report.hpp"

#include "cli/json_members.hpp"
#include "cli/steps_json.hpp"
#include "dxf/write/dxf_writer_file.hpp"

namespace dxfclean::cli {

std::string run_report_json(const RunReport& report) {
    std::string out = "{";
    add_string(out, "input", report.input);
    add_string(out, "output", report.output);
    add_bool(out, "ok", !report.run.failed);
    if (report.run.failed) add_string(out, "error", report.run.error);
    add_steps(out, report.run.steps);
    if (report.drawing) {
        add_count(out, "paths", report.drawing->paths);
        add_count(out, "closed", report.drawing->closed);
        add_count(out, "open", report.drawing->open);
        add_member(out, "overlaps");
        // Within a drawing that was read, null says that overlap detection did not run, and 0 that
        // it found nothing.
        out += report.overlaps ? std::to_string(*report.overlaps) : "null";
    }
    if (report.run.travel) add_travel(out, report.run.travel->before, report.run.travel->after);
    if (report.tolerance) add_settings(out, *report.tolerance, report.gap, report.unit);
    if (report.fitted) add_fit_arcs(out, report.fit_arcs, *report.fitted);
    if (!report.hidden.empty()) add_layer_counts(out, "hidden", report.hidden);
    if (!report.excluded.empty()) add_layer_counts(out, "excluded", report.excluded);
    // The report is a whole file, so it ends its own line, unlike the per-file JSON of "optimize".
    out += "}\n";
    return out;
}

void write_run_report(const std::string& path, const RunReport& report) {
    dxf::ReplacingFile file(path);
    file.write(run_report_json(report));
    // commit() comes last, so an exception from write() leaves the function before `path` is
    // replaced.
    file.commit();
}

}  // namespace dxfclean::cli
