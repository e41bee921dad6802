/*
 * Computes lengths, distances, overlaps and crossings of segments directly from coordinates, using
 * cross products for sideways offset and dot products for position along a segment. The functions
 * keep no state between calls. Segments without length are sorted out before anything is divided
 * by their length.
 */
#include "model/primitives.hpp"

#include <algorithm>
#include <cmath>

namespace dxfclean {
namespace {

double cross(double px, double py, double qx, double qy) { return px * qy - py * qx; }
double dot(double px, double py, double qx, double qy) { return px * qx + py * qy; }

}  // namespace

double polyline_len(const std::vector<Point>& p) {
    double total = 0.0;
    for (std::size_t i = 0; i + 1 < p.size(); ++i)
        total += std::hypot(p[i + 1].x - p[i].x, p[i + 1].y - p[i].y);
    return total;
}

Point centroid(const std::vector<Point>& p) {
    double sx = 0.0, sy = 0.0;
    for (const Point& q : p) {
        sx += q.x;
        sy += q.y;
    }
    const double n = static_cast<double>(p.size());
    return {sx / n, sy / n};
}

namespace {
// The largest turn, in degrees, between neighbouring segments of an arc.
constexpr double max_arc_turn = 30.0;
const double cos_max_arc_turn = std::cos(max_arc_turn * (3.141592653589793 / 180.0));
}  // namespace

// Distances are taken from the mean of the points, not from a fitted circle centre, so runs going
// most of the way round pass best. A densely sampled half circle fails: its distances range from
// about 0.36 to 1.19 radii.
bool is_arc(const std::vector<Point>& p) {
    const std::size_t n = p.size();
    if (n < 3) return false;
    const Point mid = centroid(p);
    const double cx = mid.x, cy = mid.y;
    std::vector<double> dist(n);
    double sum_r = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        dist[i] = std::hypot(p[i].x - cx, p[i].y - cy);
        sum_r += dist[i];
    }
    const double avg_r = sum_r / static_cast<double>(n);
    if (avg_r < 0.5) return false;
    double var = 0.0;
    for (double d : dist) var += (d - avg_r) * (d - avg_r);
    var /= static_cast<double>(n);
    // Spread relative to the mean radius, which makes the limit independent of scale; the radius
    // test above also keeps this divisor away from zero.
    const double cv = std::sqrt(var) / avg_r;
    if (cv >= 0.15) return false;
    for (std::size_t k = 1; k + 1 < n; ++k) {
        const double ax = p[k].x - p[k - 1].x, ay = p[k].y - p[k - 1].y;
        const double bx = p[k + 1].x - p[k].x, by = p[k + 1].y - p[k].y;
        const double la = std::hypot(ax, ay), lb = std::hypot(bx, by);
        // Repeated points give a segment with no direction, so a vertex next to one is not tested
        // for its turn.
        if (!(la > 1e-9 && lb > 1e-9)) continue;
        // Rounding can push the quotient just past 1, where acos would return NaN.
        const double c = std::clamp(dot(ax, ay, bx, by) / (la * lb), -1.0, 1.0);
        if (compare_angle(c, max_arc_turn, cos_max_arc_turn) > 0) return false;
    }
    return true;
}

std::optional<std::pair<double, double>> seg_overlap(const Point& a1, const Point& a2,
                                                     const Point& b1, const Point& b2, double tol) {
    const double ux = a2.x - a1.x, uy = a2.y - a1.y;
    const double ulen2 = dot(ux, uy, ux, uy);
    if (ulen2 == 0.0) return std::nullopt;
    const double vx = b2.x - b1.x, vy = b2.y - b1.y;
    const double vlen2 = dot(vx, vy, vx, vy);
    if (vlen2 == 0.0) return std::nullopt;
    // The cross product divided by both lengths is the sine of the angle between the segments, so
    // the limit is tol * 0.1: with tol 0.02 they may differ by about 0.11 degrees.
    if (std::abs(cross(ux, uy, vx, vy)) > tol * std::sqrt(ulen2 * vlen2) * 0.1) return std::nullopt;
    const double ulen = std::sqrt(ulen2);
    const double perp1 = std::abs(cross(b1.x - a1.x, b1.y - a1.y, ux, uy)) / ulen;
    const double perp2 = std::abs(cross(b2.x - a1.x, b2.y - a1.y, ux, uy)) / ulen;
    // Both ends of b must lie near the line through a; near-parallel direction alone would also
    // admit a distant parallel segment.
    if (std::max(perp1, perp2) > tol) return std::nullopt;
    const double dot1 = dot(b1.x - a1.x, b1.y - a1.y, ux, uy) / ulen2;
    const double dot2 = dot(b2.x - a1.x, b2.y - a1.y, ux, uy) / ulen2;
    // min and max make b's direction irrelevant. For a from (0,0) to (10,0) and b from (12,0) to
    // (4,0), the parameters 1.2 and 0.4 become the range 0.4 to 1.
    const double ov0 = std::max(0.0, std::min(dot1, dot2));
    const double ov1 = std::min(1.0, std::max(dot1, dot2));
    // Segments apart on the same line give a negative difference and those touching at one point
    // give zero, so both end here.
    if (ov1 - ov0 < 1e-9) return std::nullopt;
    return std::pair{ov0, ov1};
}

double point2seg(const Point& pt, const Point& a, const Point& b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dot(dx, dy, dx, dy);
    if (len2 == 0.0) return std::hypot(pt.x - a.x, pt.y - a.y);
    // Clamping moves a foot point beyond either end back to that end, giving the distance to the
    // segment rather than to its line.
    const double t = std::clamp(dot(pt.x - a.x, pt.y - a.y, dx, dy) / len2, 0.0, 1.0);
    return std::hypot(pt.x - (a.x + t * dx), pt.y - (a.y + t * dy));
}

Point seg_point(const Point& a, const Point& b, double t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

bool seg_intersect(const Point& a1, const Point& a2, const Point& b1, const Point& b2) {
    const double dax = a2.x - a1.x, day = a2.y - a1.y;
    const double dbx = b2.x - b1.x, dby = b2.y - b1.y;
    const double denom = cross(dax, day, dbx, dby);
    // This limit is absolute, and the cross product shrinks with the lengths, so very short
    // segments count as not crossing just as parallel ones do.
    if (std::abs(denom) < 1e-12) return false;
    const double wx = b1.x - a1.x, wy = b1.y - a1.y;
    const double t = cross(wx, wy, dbx, dby) / denom;
    const double u = cross(wx, wy, dax, day) / denom;
    // Crossings near an end are left out, so segments sharing an endpoint do not count.
    // (0,0)-(10,0) and (5,-5)-(5,5) give t = u = 0.5 and cross; starting the second at (5,0) gives
    // u = 0 and they do not.
    return 0.01 < t && t < 0.99 && 0.01 < u && u < 0.99;
}

}  // namespace dxfclean
