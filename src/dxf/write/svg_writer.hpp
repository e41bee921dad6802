#pragma once
// A PathList as SVG, the format laser and plotter software imports: one <path> per polyline of at
// least two points ("Z" closes the closed ones), no fill, closed paths black and open ones red as
// in the preview. Coordinates are written as held, in the shortest form that reads back, inside a
// group whose transform turns the y axis up as in the drawing; the viewBox is the bounding box of
// the written paths and width and height give its physical size in millimetres.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "model/geometry.hpp"

namespace dxfclean::dxf {

// Hands the document on in pieces. `millimetres_per_unit` sets the physical size (see units.hpp).
// With `arcs` the arcs found in each path (arc_runs.hpp) are written as arc commands, and the
// viewBox also holds what they bulge out beyond the points.
// Throws dxfclean::Error for a coordinate that is not a finite number.
void write_svg(const PathList& paths, double millimetres_per_unit,
               const std::function<void(std::string_view)>& out, bool arcs = false);

// Written to a temporary file in the target folder and renamed over the target, as DXF export
// does. Throws dxfclean::Error "cannot write <path>: <reason>".
void write_svg_file(const std::string& filepath, const PathList& paths,
                    double millimetres_per_unit, bool arcs = false);

}  // namespace dxfclean::dxf
