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

#include "dxf/write/curve_writing.hpp"
#include "model/geometry.hpp"
#include "model/styles.hpp"

namespace dxfclean::dxf {

// Hands the document on in pieces. `millimetres_per_unit` sets the physical size (see units.hpp).
// With `writing.arcs` the arcs found in each path (arc_runs.hpp) are written as arc commands,
// with `writing.fit_arcs` each path fitted with lines and arcs within that distance
// (arc_fit/fit_arcs.hpp); the viewBox then also holds what arcs bulge out beyond the points.
// Returns the vertices of the paths written, as held and as written. Throws dxfclean::Error for
// a coordinate that is not a finite number.
// With `layers` (the drawing's table), the paths go into one Inkscape layer group per layer, in
// the order of each layer's first path, and each is stroked in its own colour (colour 7, white
// or black by the background, as black) instead of closed black and open red.
VertexCounts write_svg(const PathList& paths, double millimetres_per_unit,
                       const std::function<void(std::string_view)>& out,
                       const CurveWriting& writing = {}, const DrawingStyles* layers = nullptr);

// Written to a temporary file in the target folder and renamed over the target, as DXF export
// does. Throws dxfclean::Error "cannot write <path>: <reason>".
VertexCounts write_svg_file(const std::string& filepath, const PathList& paths,
                            double millimetres_per_unit, const CurveWriting& writing = {},
                            const DrawingStyles* layers = nullptr);

}  // namespace dxfclean::dxf
