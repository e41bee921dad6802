#pragma once
// Bounding box of a drawing and the drawing tolerance derived from it.

#include <optional>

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

}  // namespace dxfclean
