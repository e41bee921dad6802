#pragma once
// The files "optimize" writes for each drawing: DXF (the default), SVG for laser software, and
// the JSON interchange format, chosen with --format.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/json_io.hpp"
#include "dxf/write/curve_writing.hpp"

namespace dxfclean::cli {

enum class OutputFormat { dxf, svg, json };

// "dxf", "svg" or "json": the extension of the output file.
std::string_view extension_of(OutputFormat format);

// "dxf,svg" gives {dxf, svg}: in the order given, each once. Throws UsageError for an empty list
// or an unknown name.
std::vector<OutputFormat> parse_formats(std::string_view list);

// Writes the cleaned drawing to `path` in `format`, replacing the file in one step: DXF holds the
// paths in the source's length unit, SVG the paths at the physical size the $INSUNITS code `insunits` gives, JSON the paths
// and the overlaps found. `writing` shapes the paths DXF and SVG write (runs of equal chords as
// arcs, or paths fitted with lines and arcs; see dxf/write/curve_writing.hpp), whose vertices it
// returns; JSON is the same either way and counts nothing. With `keep_layers`, DXF and SVG keep
// the paths' layers and colours (JSON always does). Throws dxfclean::Error naming the file.
std::optional<dxf::VertexCounts> write_output(OutputFormat format, const std::string& path,
                                              const dxf::JsonDrawing& result,
                                              std::int64_t insunits,
                                              const dxf::CurveWriting& writing = {},
                                              bool keep_layers = false);

}  // namespace dxfclean::cli
