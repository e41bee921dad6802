#pragma once
// The curve of a SPLINE given by fit points only, as CAD programs build it: a cubic through the
// points with chord-length parameters and knots at those parameters, its end derivatives given by
// the stored end tangents (scaled to the total chord length) or, where a tangent is missing, a
// zero second derivative at that end.

#include <optional>
#include <vector>

#include "dxf/curves/nurbs.hpp"

namespace dxfclean::dxf {

// Throws dxfclean::Error when fewer than 2 distinct points remain or the system has no solution.
Nurbs interpolate_fit_points(const std::vector<Point>& fit, std::optional<Point> start_tangent,
                             std::optional<Point> end_tangent);

}  // namespace dxfclean::dxf
