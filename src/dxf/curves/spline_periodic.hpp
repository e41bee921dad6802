#pragma once
// The periodic form of a closed SPLINE: n control points that wrap around and n + 1 knots, one
// per span of a period. It stands for the ordinary B-spline of the n control points followed by
// the first p of them again (p the degree), over the knots continued period by period to
// n + 2p + 1 values: its domain [t_p, t_(p+n)] runs once around the closed curve.
//
// With the usual n + p + 1 knots a file already stores that ordinary form, and the curve is the
// one stored: CAD programs write closed and periodic splines either with clamped knots and the
// last control point on the first, or with the first p control points repeated at the end and
// unclamped knots. Wrapping those again would draw another curve.

#include "dxf/curves/spline.hpp"

namespace dxfclean::dxf {

// Flagged closed or periodic, with control points and exactly one knot more than them.
bool is_periodic_form(const SplineData& s);

// The ordinary form of a spline in periodic form: control points (and weights, when there is one
// per control point) wrapped by p, knots continued by their period. Values are checked later,
// where every curve is checked.
SplineData wrapped_form(const SplineData& s);

}  // namespace dxfclean::dxf
