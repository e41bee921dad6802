/*
 * Reads the --format list and hands a drawing to the writer of each format. The string from
 * extension_of is both the name the option accepts and the file extension, so the two cannot drift
 * apart.
 */
#include "cli/output_formats.hpp"

#include <algorithm>

#include "cli/usage.hpp"
#include "dxf/export.hpp"
#include "dxf/units.hpp"
#include "dxf/write/svg_writer.hpp"

namespace dxfclean::cli {
namespace {

// parse_formats accepts only what stands here. A new format needs an entry here and a case in both
// switches below.
constexpr OutputFormat all_formats[] = {OutputFormat::dxf, OutputFormat::svg, OutputFormat::json};

}  // namespace

std::string_view extension_of(OutputFormat format) {
    switch (format) {
        case OutputFormat::dxf:
            return "dxf";
        case OutputFormat::svg:
            return "svg";
        case OutputFormat::json:
            return "json";
    }
    return "dxf";
}

std::vector<OutputFormat> parse_formats(std::string_view list) {
    std::vector<OutputFormat> formats;
    std::size_t start = 0;
    while (true) {
        // Without a further comma, find gives npos and min turns it into the list's end: "dxf,svg"
        // is cut at 3 and then at 7, its size.
        const std::size_t comma = std::min(list.find(',', start), list.size());
        const std::string_view name = list.substr(start, comma - start);
        const auto known = std::find_if(std::begin(all_formats), std::end(all_formats),
                                        [&](OutputFormat f) { return extension_of(f) == name; });
        if (known == std::end(all_formats))
            throw UsageError("--format: expected dxf, svg or json (comma-separated), not \"" +
                             std::string(name) + "\"");
        // Repeats are dropped and the first position counts: "svg,dxf,svg" gives svg, dxf.
        if (std::find(formats.begin(), formats.end(), *known) == formats.end())
            formats.push_back(*known);
        // The end is tested before start moves on, so "dxf," goes round once more with an empty
        // name and throws, as an empty list does at once.
        if (comma == list.size()) return formats;
        start = comma + 1;
    }
}

std::optional<dxf::VertexCounts> write_output(OutputFormat format, const std::string& path,
                                              const dxf::JsonDrawing& result,
                                              std::int64_t insunits,
                                              const dxf::CurveWriting& writing,
                                              bool keep_layers) {
    // A null pointer stands for writing without layers. Otherwise it points into `result`, which
    // outlives the calls below.
    const DrawingStyles* layers = keep_layers ? &result.styles : nullptr;
    switch (format) {
        case OutputFormat::dxf:
            return dxf::export2dxf(path, result.paths, insunits, writing, layers);
        case OutputFormat::svg:
            return dxf::write_svg_file(path, result.paths, dxf::millimetres_per_unit(insunits),
                                       writing, layers);
        case OutputFormat::json:
            dxf::write_json_file(path, result);
            return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace dxfclean::cli
