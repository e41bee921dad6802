#pragma once
// The view of the cut order, drawn over the drawing: the rapid moves between cuts as thin grey
// dashed lines, from the lower-left corner of the drawing's extents to the start of the first
// path and from the end of each cut to the start of the next, and a small arrow at the start of
// each path pointing the way it is cut. It shows the file's order as it stands, whatever made it.

#include "frame/canvas_raster.hpp"
#include "frame/view_transform.hpp"
#include "model/geometry.hpp"

class wxDC;

namespace dxfclean::frame {

inline constexpr Rgb rapid_colour = rgb(150, 150, 150);
inline constexpr Rgb arrow_colour = rgb(0, 150, 0);  // none of the drawing's pens
inline constexpr int arrow_length = 10;              // pixels

void draw_cut_order(wxDC& dc, const ViewTransform& view, const PathList& paths);

}  // namespace dxfclean::frame
