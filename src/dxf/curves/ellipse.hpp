#pragma once
// ELLIPSE entities: ovals, elliptic arcs, and the ellipses some programs write for circles seen
// at an angle. Centre and major axis are world coordinates; the extrusion only gives the side on
// which the minor axis lies.

#include <cstdint>
#include <vector>

#include "dxf/read/entity.hpp"
#include "model/geometry.hpp"

namespace dxfclean::dxf {

struct EllipsePoints {
    std::vector<Point> points;  // empty for an ellipse that is skipped
    std::vector<double> z;      // one per point
    bool closed = false;
};

// A whole ellipse as 64 points, closed, like a CIRCLE; an elliptic arc open, one segment per
// whole 10 degrees of parameter, at least 6. Nothing for a zero major axis, a ratio <= 0 or a
// major axis along the extrusion. Unreadable values throw, as for an ARC; so does an arc that
// would need more than `max_points` points.
EllipsePoints ellipse_points(const Entity& e, std::uint64_t max_points);

}  // namespace dxfclean::dxf
