/*
 * Loads and saves drawings, choosing DXF or JSON by the file name's extension. The shorter
 * load_drawing overloads pass on to the longest, which reads JSON directly and sends DXF through
 * import_dxf_file. Failures surface as exceptions, so a caller never has to tell an unreadable DXF
 * file from an empty drawing.
 */
#include "cli/drawing_file.hpp"

#include <algorithm>
#include <cctype>

#include "cli/ordered_capture.hpp"
#include "cli/verbosity.hpp"
#include "common/error.hpp"
#include "dxf/collect.hpp"
#include "dxf/export.hpp"
#include "dxf/import/import.hpp"

namespace dxfclean::cli {
namespace {

// Import reports a file it could not read with this line and returns an empty drawing.
constexpr std::string_view import_error_prefix = "DXF読み取りエラー: ";

}  // namespace

// Import signals failure only through its console lines, so they are captured, shown by
// show_work_log and then searched for the error prefix. For "a.dxf" a reason "a.dxf: bad header"
// loses its first 5 + 2 characters, and the error reads "a.dxf: cannot import: bad header".
dxf::ImportedDrawing import_dxf_file(const std::string& path, const dxf::ImportOptions& options) {
    OrderedCapture log;
    dxf::ImportedDrawing drawing;
    {
        // The block ends the redirection before show_work_log runs, so what that prints does not
        // land in the log again.
        console::ScopedSink scope(log);
        drawing = dxf::import_drawing(path, {}, options);
    }
    show_work_log(log);
    if (const std::string* error = log.find_line(import_error_prefix)) {
        std::string reason = error->substr(import_error_prefix.size());
        if (reason.rfind(path + ": ", 0) == 0) reason.erase(0, path.size() + 2);  // named already
        throw Error(path + ": cannot import: " + reason);
    }
    return drawing;
}

std::optional<FileFormat> format_of(const std::string& path) {
    std::string ext = dxf::file_extension(path);
    // The unsigned char parameter matters: tolower is undefined for the negative values a plain
    // char can hold.
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ext == "dxf") return FileFormat::dxf;
    if (ext == "json") return FileFormat::json;
    return std::nullopt;
}

dxf::JsonDrawing load_drawing(const std::string& path) {
    std::int64_t insunits = 0;
    return load_drawing(path, insunits);
}

dxf::JsonDrawing load_drawing(const std::string& path, std::int64_t& insunits) {
    dxf::LayerCounts hidden;
    return load_drawing(path, insunits, {}, hidden);
}

dxf::JsonDrawing load_drawing(const std::string& path, std::int64_t& insunits,
                              const dxf::ImportOptions& options, dxf::LayerCounts& hidden) {
    // Both outputs are reset before anything can throw, so a caller reusing them never sees the
    // previous file's values. For JSON they stay 0 and empty.
    insunits = 0;
    hidden.clear();
    const auto format = format_of(path);
    if (!format) throw Error(path + ": not a .dxf or .json file");
    if (*format == FileFormat::json) return dxf::read_json_file(path);
    dxf::ImportedDrawing imported = import_dxf_file(path, options);
    insunits = imported.insunits;
    hidden = std::move(imported.hidden);
    return {std::move(imported.paths), std::nullopt, std::move(imported.styles)};
}

std::optional<dxf::VertexCounts> save_drawing(const std::string& path,
                                              const dxf::JsonDrawing& drawing,
                                              const dxf::CurveWriting& writing,
                                              bool keep_layers) {
    const auto format = format_of(path);
    if (!format) throw Error(path + ": not a .dxf or .json file");
    if (*format == FileFormat::json) {
        dxf::write_json_file(path, drawing);
        return std::nullopt;
    }
    // Written in millimetres whatever the source's unit, as this command always has.
    return dxf::export2dxf(path, drawing.paths, 4, writing,
                           keep_layers ? &drawing.styles : nullptr);
}

}  // namespace dxfclean::cli
