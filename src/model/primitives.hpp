#pragma once
// Small measurements and tests on points and segments shared by several cleanup passes. Each has
// its own fixed thresholds; the self-intersection search, overlap detection and the hit test use
// their own code on purpose and are not built on these.

#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "model/geometry.hpp"

namespace dxfclean {

// Summed length of consecutive segments (never a closing segment); 0 for fewer than 2 points.
double polyline_len(const std::vector<Point>& p);

// The mean of the points, summed in order (not a number for no points).
Point centroid(const std::vector<Point>& p);

// True when the points keep nearly the same distance from their centroid (cv < 0.15), that
// distance is at least 0.5 and no vertex turns by more than 30 degrees.
bool is_arc(const std::vector<Point>& p);

// Parameter range (ov0, ov1) of segment a that the nearly collinear segment b covers, or nothing.
std::optional<std::pair<double, double>> seg_overlap(const Point& a1, const Point& a2,
                                                     const Point& b1, const Point& b2, double tol);

// Distance of pt from the segment a-b.
double point2seg(const Point& pt, const Point& a, const Point& b);

// The point a + (b - a) * t; t is not clamped.
Point seg_point(const Point& a, const Point& b, double t);

// True when the segments cross with both parameters strictly inside (0.01, 0.99).
bool seg_intersect(const Point& a1, const Point& a2, const Point& b1, const Point& b2);

// Radians to degrees the one way the whole system converts them.
inline double to_degrees(double rad) { return rad * (180.0 / 3.141592653589793); }

// The angle between two directions from its cosine c, in degrees, compared with `degrees`
// (cos_degrees its cosine): -1 below, 1 above, 0 equal, exactly as comparing to_degrees(acos(c))
// would decide (a NaN compares as neither). The arc cosine is only taken where c lies within 1e-9
// of the boundary cosine; farther away, the order of the cosines decides, since the arc cosine
// falls as its argument grows, far more steeply than its rounding.
inline int compare_angle(double c, double degrees, double cos_degrees) {
    if (c > cos_degrees + 1e-9) return -1;
    if (c < cos_degrees - 1e-9) return 1;
    const double angle = to_degrees(std::acos(c));
    return angle < degrees ? -1 : angle > degrees ? 1 : 0;
}

}  // namespace dxfclean
