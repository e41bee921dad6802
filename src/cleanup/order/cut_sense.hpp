#pragma once
// The sense in which closed paths are cut: outer contours one way, holes the other.

#include <cstddef>
#include <optional>
#include <string_view>

#include "model/geometry.hpp"

namespace dxfclean::cleanup {

// keep: every path keeps its sense. outer_cw: closed paths inside an even number of closed paths
// (outer contours) run clockwise and those inside an odd number (holes) counter-clockwise, the
// usual sense for plasma cutting and climb milling; outer_ccw the other way round.
enum class CutDirection { keep, outer_cw, outer_ccw };

// "outer-cw", "outer-ccw"; nothing for any other text.
std::optional<CutDirection> parse_cut_direction(std::string_view text);
std::string_view cut_direction_name(CutDirection direction);  // "keep", "outer-cw", "outer-ccw"

// Twice the signed area by the shoelace sum, positive when the points run counter-clockwise
// (y up). Zero for fewer than three points.
double twice_signed_area(const Path& path);

// Whether a closed path `depth` closed paths deep should run clockwise; nothing with `keep`.
std::optional<bool> wants_clockwise(CutDirection direction, std::size_t depth);

// Reverses a closed path (keeping its first point) that runs against `clockwise`; a path without
// area is left as it is. Returns whether it reversed the path.
bool set_sense(Path& path, bool clockwise);

}  // namespace dxfclean::cleanup
