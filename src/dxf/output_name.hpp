#pragma once
// How a cleaned drawing is named: "plate.DXF" gives "plate[最適化済み].dxf" (or .svg, .json). Both
// the save dialog and the batch tool use it, so the two always agree.

#include <string>
#include <string_view>

namespace dxfclean::dxf {

// The mark that ends the stem of every result.
inline constexpr std::string_view optimized_mark = "[最適化済み]";

// The last component of `source` without its extension, then the mark, a dot and `extension`.
std::string optimized_name(const std::string& source, std::string_view extension);

// True for a name whose stem ends in the mark: the result of an earlier run.
bool is_optimized_name(const std::string& path);

}  // namespace dxfclean::dxf
