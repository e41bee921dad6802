/*
 * Turns one DXF file or byte buffer into an ImportedDrawing, and turns failures into a console
 * line plus an empty drawing. The public entry points hand guarded_import a callback that reads
 * the Document, so reading runs under the same guard as the rest. The document is then audited and
 * repaired, its expansion is estimated, and its model space is walked by proc_entity into
 * result.paths. One ImportWork is shared by estimate and walk, carrying limits, flattened block
 * splines and ignored counts between them.
 */
#include "dxf/import/import.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "common/cancel.hpp"
#include "common/console.hpp"
#include "dxf/import/expansion_estimate.hpp"
#include "dxf/import/proc_entity.hpp"
#include "dxf/read/audit.hpp"
#include "dxf/read/reader.hpp"

namespace dxfclean::dxf {
namespace {

// Audit and repair; a failure is reported and the import goes on.
void audit_and_repair(Document& doc) {
    try {
        Auditor auditor = audit(doc);
        console::line("DXF監査: auditor.repair()を呼び出し");
        auditor.repair();
    } catch (const std::exception& e) {
        console::line(std::string("DXF監査でエラーが発生: ") + e.what());
    }
}

// The map yields its entries by name and the stable sort moves them only by count, so ties stay in
// name order: HATCH 3, LEADER 5, TEXT 3 becomes LEADER 5, HATCH 3, TEXT 3.
IgnoredCounts ordered(const std::map<std::string, std::uint64_t>& counts) {
    IgnoredCounts out(counts.begin(), counts.end());
    std::stable_sort(out.begin(), out.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    return out;
}

void import_document(Document& doc, const ImportLimits& limits, const ImportOptions& options,
                     ImportedDrawing& result) {
    audit_and_repair(doc);
    ImportWork work(limits);
    // Must follow the repair, so that the estimate sees the same entities as the walk, and must
    // use the walk's own `work`, where it leaves the flattened block splines.
    refuse_oversized_expansion(doc, work);
    // Fills result.styles and has to outlive the loop below, because proc_entity reaches it
    // through `work` for the entities it resolves.
    EntityStyles styles(doc, result.styles, options.include_hidden);
    work.set_styles(styles);
    PathSink drawing(result.paths);
    std::size_t walked = 0;
    for (std::uint32_t index : doc.modelspace()) {
        // Polls for a stop at entities 0, 256, 512 and so on, which keeps the check cheap on long
        // lists.
        if (walked++ % 256 == 0) cancel_point();
        proc_entity(doc.entity(index), doc, drawing, work, 0);
    }
    result.ignored = ordered(work.ignored());
    result.hidden = styles.hidden();
}

// One guard around reading, audit, walk and path building: any failure gives an empty drawing.
ImportedDrawing guarded_import(const std::string& name, const ImportLimits& limits,
                               const ImportOptions& options,
                               const std::function<Document()>& read) {
    ImportedDrawing result;
    try {
        Document doc = read();
        result.insunits = doc.insunits();
        import_document(doc, limits, options, result);
    } catch (const std::exception& e) {
        // The reset discards paths, styles and unit collected before the failure; the message has
        // to be set after it or it would be wiped too.
        result = {};
        result.error = e.what();
        console::line(std::string("DXF読み取りエラー: ") + e.what());
        console::trace_exception(e);
    } catch (const RunCancelled&) {
        throw;  // a stop, no failure: whoever asked for it drops the drawing
    } catch (...) {
        result = {};
        result.error = "unknown failure";
        console::line("DXF読み取りエラー: unknown failure");
        console::trace("Traceback: unknown exception\n");
    }
    // Also reached after a caught failure, then reporting 0 paths; a cancelled run leaves by the
    // rethrow and prints no summary.
    console::line("parse: " + name + " → パス数=" + std::to_string(result.paths.size()));
    return result;
}

}  // namespace

PathList parse(const std::string& filename) {
    return parse(filename, ImportLimits{});
}

PathList parse(const std::string& filename, const ImportLimits& limits) {
    return import_drawing(filename, limits).paths;
}

ImportedDrawing import_drawing(const std::string& filename, const ImportLimits& limits,
                               const ImportOptions& options) {
    return guarded_import(filename, limits, options, [&] { return read_file(filename); });
}

PathList parse_bytes(std::string_view bytes, const std::string& name, const ImportLimits& limits) {
    return import_bytes(bytes, name, limits).paths;
}

ImportedDrawing import_bytes(std::string_view bytes, const std::string& name,
                             const ImportLimits& limits, const ImportOptions& options) {
    return guarded_import(name, limits, options, [&] { return read_bytes(bytes, name); });
}

std::string describe_ignored(const IgnoredCounts& ignored, std::string_view separator) {
    std::string out;
    for (const auto& [type, count] : ignored) {
        if (!out.empty()) out += separator;
        out += type + " " + std::to_string(count);
    }
    return out;
}

std::string describe_layer_counts(const LayerCounts& counts, std::string_view separator) {
    std::string out;
    for (const auto& [layer, count] : counts) {
        if (!out.empty()) out += separator;
        out += layer + " " + std::to_string(count);
    }
    return out;
}

std::vector<Point> transf(const std::vector<Point>& pts, double insert_x, double insert_y,
                          double x_scale, double y_scale, double rotation_rad) {
    std::vector<Point> out = pts;
    transf_in_place(out, insert_x, insert_y, x_scale, y_scale, rotation_rad);
    return out;
}

}  // namespace dxfclean::dxf
