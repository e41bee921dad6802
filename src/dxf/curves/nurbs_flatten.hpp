#pragma once
// Flattening of a NURBS curve into a polyline that never strays farther than a given distance
// from the curve: every knot span becomes a Bézier segment (knot insertion), which is halved by
// de Casteljau until all its control points lie within the distance of its chord. With
// non-negative weights a rational Bézier segment lies in the convex hull of its projected
// control points, and the neighbourhood of a chord is convex, so the curve stays near the chord.

#include <cstddef>
#include <span>
#include <vector>

#include "dxf/curves/nurbs.hpp"

namespace dxfclean::dxf {

// The Bézier segments of a curve's knot spans, made one span after another in buffers that are
// kept from span to span.
class SpanBezier {
  public:
    explicit SpanBezier(const Nurbs& c);

    // The p + 1 homogeneous Bézier control points of the non-empty knot span
    // [knots[k], knots[k+1]), valid until the next call.
    std::span<const HPoint> operator()(std::size_t k);

  private:
    const Nurbs& c_;
    std::size_t p_;
    std::vector<double> knots_;
    std::vector<HPoint> ctrl_;
};

// Points from the curve's start to its end, each on the curve, with every chord within
// `max_distance` of the curve and the curve within `max_distance` of the polyline. Throws
// dxfclean::Error when weights make that impossible to guarantee (negative weights, a point at
// infinity) or when the curve would need more than `max_points` points.
std::vector<Point> flatten_nurbs(const Nurbs& c, double max_distance, std::size_t max_points);

}  // namespace dxfclean::dxf
