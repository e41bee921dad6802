#pragma once
// Bulge segments of polylines (group 42 of a vertex): the segment from this vertex to the next is
// an arc whose sweep is 4·atan(|bulge|), counter-clockwise for a positive bulge. It is how CAD
// programs store rounded corners, slot ends and polyline circles.

#include <vector>

#include "model/geometry.hpp"

namespace dxfclean::dxf {

// Whether a bulge makes its segment from p0 to p1 an arc (not zero, finite, |b| >= 1e-9, and a
// chord longer than 1e-9).
bool is_arc_segment(const Point& p0, const Point& p1, double bulge);

// The points strictly between p0 and p1 of the arc segment, flattened like an ARC: one segment
// per whole 10 degrees of sweep, at least 6, at equal angle steps. Nothing for a straight segment.
void append_arc_interior(std::vector<Point>& out, const Point& p0, const Point& p1, double bulge);

// The vertices with every arc segment flattened; `bulges` holds one value per vertex (missing
// ones count as 0). On a closed polyline the last vertex's bulge shapes the closing segment, whose
// end, the first vertex, is not repeated.
std::vector<Point> flatten_bulges(const std::vector<Point>& vertices,
                                  const std::vector<double>& bulges, bool closed);

}  // namespace dxfclean::dxf
