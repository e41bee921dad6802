/*
 * Replaces the arc segments of a polyline by short chords. flatten_bulges copies each vertex and
 * lets append_arc_interior add the points between it and the next, so the vertices come through
 * exactly and rounding touches only the points in between.
 */
#include "dxf/curves/bulge.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace dxfclean::dxf {

bool is_arc_segment(const Point& p0, const Point& p1, double bulge) {
    // These limits also keep the divisions by the chord and by the bulge in append_arc_interior
    // away from zero.
    if (bulge == 0 || !std::isfinite(bulge) || std::fabs(bulge) < 1e-9) return false;
    return std::hypot(p1.x - p0.x, p1.y - p0.y) > 1e-9;
}

void append_arc_interior(std::vector<Point>& out, const Point& p0, const Point& p1, double bulge) {
    if (!is_arc_segment(p0, p1, bulge)) return;
    constexpr double kPi = std::numbers::pi;
    const double dx = p1.x - p0.x, dy = p1.y - p0.y;
    const double chord = std::hypot(dx, dy);
    const double sweep = 4 * std::atan(std::fabs(bulge));
    const double radius = chord / (2 * std::sin(sweep / 2));
    // Centre: from the chord's midpoint along its unit left normal.
    const double offset = (chord / 2) * (1 - bulge * bulge) / (2 * bulge);
    const double cx = (p0.x + p1.x) / 2 + (-dy / chord) * offset;
    const double cy = (p0.y + p1.y) / 2 + (dx / chord) * offset;
    const double start = std::atan2(p0.y - cy, p0.x - cx);
    const double signed_sweep = bulge > 0 ? sweep : -sweep;
    // A sweep of 95 degrees gives 9 segments and so 8 interior points; 30 degrees would give 3, is
    // raised to 6 and adds 5.
    const double segments = std::max(6.0, std::trunc(sweep / (kPi / 18)));
    for (int i = 1; i < static_cast<int>(segments); ++i) {
        const double theta = start + signed_sweep * (i / segments);
        out.push_back({cx + radius * std::cos(theta), cy + radius * std::sin(theta)});
    }
}

std::vector<Point> flatten_bulges(const std::vector<Point>& vertices,
                                  const std::vector<double>& bulges, bool closed) {
    const auto bulge_at = [&](std::size_t i) { return i < bulges.size() ? bulges[i] : 0.0; };
    std::vector<Point> out;
    out.reserve(vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        out.push_back(vertices[i]);
        if (i + 1 < vertices.size()) {
            append_arc_interior(out, vertices[i], vertices[i + 1], bulge_at(i));
        } else if (closed && vertices.size() > 1) {
            append_arc_interior(out, vertices[i], vertices[0], bulge_at(i));
        }
    }
    return out;
}

}  // namespace dxfclean::dxf
