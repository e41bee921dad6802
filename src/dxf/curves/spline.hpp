#pragma once
// NURBS evaluation and guaranteed flattening of DXF SPLINE entities (x and y only: the projection
// of a NURBS curve onto the plane is the NURBS curve of the projected control points).

#include <optional>
#include <vector>

#include "dxf/curves/nurbs.hpp"
#include "model/geometry.hpp"

namespace dxfclean::dxf {

struct SplineData {
    int degree = 3;                      // group 71
    std::vector<double> knots;           // group 40, may be empty
    std::vector<Point> control_points;   // groups 10/20
    std::vector<double> weights;         // group 41, empty when all are 1
    std::vector<Point> fit_points;       // groups 11/21
    std::optional<Point> start_tangent;  // groups 12/22
    std::optional<Point> end_tangent;    // groups 13/23
    bool closed = false;                 // flag 1
    bool periodic = false;               // flag 2
};

// Points along the curve from its start to its end, none farther than `max_distance` from the
// true curve. Control points take precedence over fit points. Throws dxfclean::Error when the
// spline cannot be evaluated (the importer then falls back to control points, then fit points).
std::vector<Point> flatten_spline(const SplineData& spline, double max_distance);

// The curve a SPLINE stands for: its control points, weights and knots (an open uniform knot
// vector where none are stored; the periodic form wrapped, see spline_periodic.hpp), or the
// cubic through its fit points when it has no control points. Otherwise the closed and periodic
// flags change nothing. Throws dxfclean::Error on inconsistent or unusable
// data (counts that do not match, decreasing knots, values that are not finite numbers, a degree
// outside 1..32, more data than can be processed).
Nurbs spline_curve(const SplineData& spline);

}  // namespace dxfclean::dxf
