#pragma once
// Bounding box of a drawing and the drawing tolerance derived from it.

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "model/geometry.hpp"

namespace dxfclean {

// Axis-parallel box (also the canvas's stored extents).
struct Extents {
    double minx = 0;
    double miny = 0;
    double maxx = 0;
    double maxy = 0;
    bool operator==(const Extents&) const = default;
};

// The box of one point, to grow from.
inline Extents point_box(const Point& p) {
    return {p.x, p.y, p.x, p.y};
}

// Grows `box` to hold p. A coordinate that is not a number leaves its side as it was (and a side
// that is not a number stays so).
inline void grow(Extents& box, const Point& p) {
    box.minx = std::min(box.minx, p.x);
    box.miny = std::min(box.miny, p.y);
    box.maxx = std::max(box.maxx, p.x);
    box.maxy = std::max(box.maxy, p.y);
}

// The largest absolute coordinate of the box: the scale of the rounding of its coordinates.
inline double magnitude(const Extents& box) {
    return std::max(
        {std::abs(box.minx), std::abs(box.miny), std::abs(box.maxx), std::abs(box.maxy)});
}

// The box of a non-empty point sequence.
Extents points_box(const std::vector<Point>& pts);

// The smallest box holding every point of every path; nothing when the drawing has no point.
std::optional<Extents> bounding_box(const PathList& paths);

// The bounding box, or all zeros when the drawing has no point.
Extents extents_or_zero(const PathList& paths);

struct BboxTol {
    double bbox_size = 1.0;
    double tol = 1e-6;
};

// bbox_size = max(width, height, 1.0); tol = max(bbox_size * 0.0001, 1e-6); (1.0, 1e-6) without
// any point. Recomputed from the points at every call.
BboxTol get_bbox_tol(const PathList& paths);

// The same with the tolerance replaced by `fixed` when one is given (the user's own); bbox_size
// stays the drawing's.
BboxTol get_bbox_tol(const PathList& paths, std::optional<double> fixed);

// Refuses, before any pass, a drawing whose extent, and so its tolerance and the cell sizes of
// its grids, would not be a finite number: a pass would otherwise take every path for a duplicate
// or covered one. Throws dxfclean::Error naming the coordinate that is too large.
void require_finite_extent(const PathList& paths);
// The same for a box of stored extents (overlap detection works from those).
void require_finite_extent(const Extents& box);

}  // namespace dxfclean
