#pragma once
// The files "optimize" writes for each drawing: DXF (the default), SVG for laser software, and
// the JSON interchange format, chosen with --format.

#include <string>
#include <string_view>
#include <vector>

namespace dxfclean::cli {

enum class OutputFormat { dxf, svg, json };

// "dxf", "svg" or "json": the extension of the output file.
std::string_view extension_of(OutputFormat format);

// "dxf,svg" gives {dxf, svg}: in the order given, each once. Throws UsageError for an empty list
// or an unknown name.
std::vector<OutputFormat> parse_formats(std::string_view list);

}  // namespace dxfclean::cli
