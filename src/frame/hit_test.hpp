#pragma once
// Picking a path with the mouse, in pixels: the path with the nearest segment to the cursor,
// measured to the rounded pixel positions of its points.

#include <cstddef>
#include <optional>

#include "frame/view_transform.hpp"
#include "model/geometry.hpp"

namespace dxfclean::frame {

// Distance from p to the segment from a to b.
double point_dist(Point p, Point a, Point b);

// The path whose segments (a closed path's closing segment included) come nearest to (sx, sy),
// provided that distance is at most tol; on equal distances the earlier path wins.
std::optional<std::size_t> hit_test(const PathList& paths, const ViewTransform& view, double sx,
                                    double sy, double tol);

}  // namespace dxfclean::frame
