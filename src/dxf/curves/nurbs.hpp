#pragma once
// A planar NURBS curve in homogeneous form and its exact evaluation (de Boor). The curve is its
// control points, weights and knots over [knots[p], knots[n]] (n control points); a SPLINE stored
// in the periodic form is wrapped into this form first (spline_periodic.hpp).

#include <cstddef>
#include <utility>
#include <vector>

#include "model/geometry.hpp"

namespace dxfclean::dxf {

// A control point premultiplied by its weight: (w·x, w·y, w).
struct HPoint {
    double x = 0;
    double y = 0;
    double w = 1;
};

inline HPoint to_homogeneous(Point p, double w) {
    return {p.x * w, p.y * w, w};
}

struct Nurbs {
    int degree = 3;
    std::vector<double> knots;    // control.size() + degree + 1 values, non-decreasing
    std::vector<HPoint> control;  // at least degree + 1
};

// Parameter range [knots[p], knots[n]].
std::pair<double, double> nurbs_domain(const Nurbs& c);

// Index k of the non-empty knot span [knots[k], knots[k+1]) holding u, with p <= k < n; u at or
// past the end of the domain gives the last non-empty span, u before its start the first.
std::size_t nurbs_span(const Nurbs& c, double u);

// The homogeneous curve point at u (clamped to the domain); divide by w for the point itself.
HPoint nurbs_hpoint(const Nurbs& c, double u);

// The curve point at u (clamped to the domain).
Point nurbs_point(const Nurbs& c, double u);

}  // namespace dxfclean::dxf
