// Drawings as the CAD program draws them: bulge arcs, object coordinate systems (mirrored and
// tilted), ellipses, block base points and arrays. Every fixture is checked against the true curve,
// evaluated here from plain geometry (a bulge as the arc through its sagitta point, a mirrored
// entity by negating x, a tilted plane by its axes worked out by hand), within the sagitta of
// the flattening; and every fixture is read again as binary DXF.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "dxf/import/import.hpp"
#include "../dxf_text.hpp"
#include "support/binary_encoding.hpp"

using namespace dxfclean;
using namespace dxftest;

namespace {

constexpr double kPi = std::numbers::pi;

// A curve on t in [0, 1]; `radius` bounds its radius of curvature, for the sagitta allowed.
struct TrueCurve {
    bool closed = false;
    std::function<Point(double)> at;
    double radius = 0;
};

using Piece = std::function<Point(double)>;

Piece segment(Point a, Point b) {
    return [=](double t) { return Point{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; };
}

// The circle arc from p0 through pm to p1.
Piece arc_through(Point p0, Point pm, Point p1, double* radius = nullptr) {
    const double ax = p0.x, ay = p0.y, bx = pm.x, by = pm.y, cx = p1.x, cy = p1.y;
    const double d = 2 * (ax * (by - cy) + bx * (cy - ay) + cx * (ay - by));
    const double a2 = ax * ax + ay * ay, b2 = bx * bx + by * by, c2 = cx * cx + cy * cy;
    const Point c{(a2 * (by - cy) + b2 * (cy - ay) + c2 * (ay - by)) / d,
                  (a2 * (cx - bx) + b2 * (ax - cx) + c2 * (bx - ax)) / d};
    const double r = std::hypot(ax - c.x, ay - c.y);
    if (radius) *radius = std::max(*radius, r);
    const double a0 = std::atan2(ay - c.y, ax - c.x);
    const double a1 = std::atan2(cy - c.y, cx - c.x);
    // Counter-clockwise when the middle point lies right of the chord.
    const bool ccw = (cx - ax) * (by - ay) - (cy - ay) * (bx - ax) < 0;
    double sweep = ccw ? a1 - a0 : a0 - a1;
    if (sweep <= 0) sweep += 2 * kPi;
    if (!ccw) sweep = -sweep;
    return [=](double t) {
        return Point{c.x + r * std::cos(a0 + sweep * t), c.y + r * std::sin(a0 + sweep * t)};
    };
}

// The arc a bulge b draws from p0 to p1: it passes through the point b·chord/2 right of the
// chord's midpoint (left for b < 0).
Piece bulge_arc(Point p0, Point p1, double b, double* radius) {
    const double dx = p1.x - p0.x, dy = p1.y - p0.y, chord = std::hypot(dx, dy);
    const double s = b * chord / 2;
    const Point mid{(p0.x + p1.x) / 2 + s * dy / chord, (p0.y + p1.y) / 2 - s * dx / chord};
    return arc_through(p0, mid, p1, radius);
}

// Pieces one after the other, each an equal share of t.
std::function<Point(double)> chain(std::vector<Piece> pieces) {
    return [pieces](double t) {
        const double scaled = t * static_cast<double>(pieces.size());
        const std::size_t k = std::min(pieces.size() - 1, static_cast<std::size_t>(scaled));
        return pieces[k](scaled - static_cast<double>(k));
    };
}

double distance_to_segment(Point p, Point a, Point b) {
    const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    const double t = len2 == 0 ? 0 : std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

double distance_to_polyline(Point p, const std::vector<Point>& pts, bool closed) {
    double best = INFINITY;
    for (std::size_t i = 0; i + 1 < pts.size(); ++i)
        best = std::min(best, distance_to_segment(p, pts[i], pts[i + 1]));
    if (closed) best = std::min(best, distance_to_segment(p, pts.back(), pts.front()));
    return best;
}

// The path starts where the curve starts (and ends where it ends, when open), every point lies on
// the curve, in the curve's order, and the curve is nowhere farther from the path than a
// flattening allows whose steps are one per whole 10 degrees, at least 6: no step is wider than
// 70 / 6 degrees (a sweep just under 70 degrees in 6 steps).
void expect_follows(const Path& path, const TrueCurve& curve, const std::string& what) {
    constexpr int kSamples = 24000;  // a sample at every joint of 2, 3 or 4 pieces
    std::vector<Point> dense;
    for (int i = 0; i <= kSamples; ++i) dense.push_back(curve.at(static_cast<double>(i) / kSamples));
    EXPECT_EQ(path.closed, curve.closed) << what;
    ASSERT_GE(path.points.size(), 2u) << what;
    const auto near = [&](Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y) < 1e-9; };
    EXPECT_TRUE(near(path.points.front(), dense.front()))
        << what << ": starts at " << path.points.front().x << ", " << path.points.front().y;
    if (!curve.closed) { EXPECT_TRUE(near(path.points.back(), dense.back())) << what; }
    std::size_t last_index = 0;
    for (const Point& p : path.points) {
        const bool first = &p == &path.points.front();
        std::size_t index = 0;
        double best = INFINITY;
        for (std::size_t i = 0; i < dense.size(); ++i) {
            const double d = std::hypot(p.x - dense[i].x, p.y - dense[i].y);
            if (d < best) best = d, index = i;
        }
        EXPECT_LT(distance_to_polyline(p, dense, false), 1e-6)
            << what << ": (" << p.x << ", " << p.y << ") is off the curve";
        // The first point of a closed curve is its last one as well.
        if (!first) {
            EXPECT_GE(index + 2, last_index) << what << ": points out of the curve's order";
        }
        last_index = first ? 0 : index;
    }
    const double widest_step = 70.0 / 6 * kPi / 180;
    const double sagitta = curve.radius * (1 - std::cos(widest_step / 2)) * (1 + 1e-6) + 1e-9;
    for (const Point& q : dense) {
        ASSERT_LE(distance_to_polyline(q, path.points, path.closed), sagitta)
            << what << ": the curve at (" << q.x << ", " << q.y << ") is missed";
    }
}

std::string with_bulges(const std::vector<std::pair<Point, double>>& vertices, int flags,
                        const Tags& extra = {}) {
    Tags tags{{0, "LWPOLYLINE"}, {8, "0"}, {90, std::to_string(vertices.size())},
              {70, std::to_string(flags)}};
    tags.insert(tags.end(), extra.begin(), extra.end());
    for (const auto& [p, b] : vertices) {
        tags.push_back({10, num(p.x)});
        tags.push_back({20, num(p.y)});
        if (b != 0) tags.push_back({42, num(b)});
    }
    return ascii(tags);
}

Tags extrusion(double x, double y, double z) {
    return {{210, num(x)}, {220, num(y)}, {230, num(z)}};
}

std::string entity(std::string type, Tags tags) {
    tags.insert(tags.begin(), {{0, std::move(type)}, {8, "0"}});
    return ascii(tags);
}

std::string block_at(std::string_view name, std::string_view body, double bx, double by) {
    return ascii({{0, "BLOCK"}, {2, std::string(name)}, {70, "0"}, {10, num(bx)}, {20, num(by)},
                  {30, "0"}, {3, std::string(name)}}) +
           std::string(body) + ascii({{0, "ENDBLK"}});
}

Piece circle(Point c, double rx, double ry, double a0, double sweep) {
    return [=](double t) {
        return Point{c.x + rx * std::cos(a0 + sweep * t), c.y + ry * std::sin(a0 + sweep * t)};
    };
}

struct Fixture {
    const char* what;
    std::string entities;
    std::string blocks;
    std::vector<TrueCurve> curves;
};

std::vector<Fixture> fixtures() {
    std::vector<Fixture> out;
    double r = 0;
    {
        // Slot: straight sides, a half circle at each end; the arcs are not the closing segment.
        r = 0;
        const Piece left = bulge_arc({0, 4}, {0, 0}, 1, &r);
        const Piece right = bulge_arc({10, 0}, {10, 4}, 1, &r);
        out.push_back({"rounded slot",
                       with_bulges({{{0, 4}, 1}, {{0, 0}, 0}, {{10, 0}, 1}, {{10, 4}, 0}}, 1),
                       "",
                       {{true,
                         chain({left, segment({0, 0}, {10, 0}), right, segment({10, 4}, {0, 4})}),
                         r}}});
    }
    {
        r = 0;
        const Piece first = bulge_arc({0, 0}, {4, 0}, 1, &r);
        const Piece second = bulge_arc({4, 0}, {0, 0}, 1, &r);
        out.push_back({"two-vertex polyline circle", with_bulges({{{0, 0}, 1}, {{4, 0}, 1}}, 1),
                       "", {{true, chain({first, second}), r}}});
    }
    {
        // A D shape: the closing segment from the last vertex back to the first is the arc, and
        // a clockwise one (negative bulge) on an open polyline.
        r = 0;
        const Piece closing = bulge_arc({10, 0}, {0, 0}, 0.5, &r);
        const Piece clockwise = bulge_arc({0, 20}, {6, 23}, -0.3, &r);
        out.push_back({"closing segment is an arc, and a clockwise bulge",
                       with_bulges({{{0, 0}, 0}, {{10, 0}, 0.5}}, 1) +
                           with_bulges({{{0, 20}, -0.3}, {{6, 23}, 0}}, 0),
                       "",
                       {{true, chain({segment({0, 0}, {10, 0}), closing}), r},
                        {false, clockwise, r}}});
    }
    {
        // A classic 2D POLYLINE: VERTEX bulges, the closing one too, in a mirrored plane at an
        // elevation; a 3D polyline keeps its segments straight whatever its vertices say.
        r = 0;
        const Piece first = bulge_arc({0, 0}, {4, 0}, 1, &r);
        const Piece closing = bulge_arc({4, 3}, {0, 0}, 0.5, &r);
        const auto mirrored = chain({first, segment({4, 0}, {4, 3}), closing});
        const auto vertex = [](const char* x, const char* y, const char* bulge) {
            Tags tags{{0, "VERTEX"}, {8, "0"}, {10, x}, {20, y}, {30, "0"}};
            if (*bulge) tags.push_back({42, bulge});
            return ascii(tags);
        };
        out.push_back(
            {"classic 2D polyline with bulges, mirrored; 3D polyline straight",
             ascii({{0, "POLYLINE"}, {8, "0"}, {66, "1"}, {70, "1"}, {10, "0"}, {20, "0"},
                    {30, "2"}, {210, "0"}, {220, "0"}, {230, "-1"}}) +
                 vertex("0", "0", "1") + vertex("4", "0", "") + vertex("4", "3", "0.5") +
                 ascii({{0, "SEQEND"}}) +
                 ascii({{0, "POLYLINE"}, {8, "0"}, {66, "1"}, {70, "8"}}) +
                 vertex("0", "10", "1") + vertex("4", "10", "") + ascii({{0, "SEQEND"}}),
             "",
             {{true, [mirrored](double t) {
                   const Point p = mirrored(t);
                   return Point{-p.x, p.y};
               }, r},
              {false, segment({0, 10}, {4, 10}), 0}}});
    }
    {
        // Mirrored: x stored negated, angles running the other way.
        out.push_back(
            {"arc and circle with extrusion (0, 0, -1)",
             entity("ARC", Tags{{10, "5"}, {20, "3"}, {30, "0"}, {40, "2"}, {50, "0"}, {51, "90"},
                                {210, "0"}, {220, "0"}, {230, "-1"}}) +
                 entity("CIRCLE", Tags{{10, "5"}, {20, "3"}, {40, "1.5"}, {210, "0"}, {220, "0"},
                                       {230, "-1"}}),
             "",
             {{false, [](double t) {
                   return Point{-(5 + 2 * std::cos(kPi / 2 * t)), 3 + 2 * std::sin(kPi / 2 * t)};
               }, 2},
              {true, [](double t) {
                   return Point{-(5 + 1.5 * std::cos(2 * kPi * t)), 3 + 1.5 * std::sin(2 * kPi * t)};
               }, 1.5}}});
    }
    {
        // The block's points land at (-(x + 10), y): moved, then mirrored with the reference.
        const std::string body =
            line(1, 0, 2, 0) +
            entity("ARC", Tags{{10, "0"}, {20, "0"}, {40, "1"}, {50, "0"}, {51, "90"}}) +
            with_bulges({{{3, 0}, 1}, {{5, 0}, 0}}, 0);
        r = 1;
        const Piece bulge = bulge_arc({-13, 0}, {-15, 0}, -1, &r);
        out.push_back({"mirrored INSERT through extrusion",
                       insert("M", {{10, "10"}, {20, "0"}, {210, "0"}, {220, "0"}, {230, "-1"}}),
                       block("M", body),
                       {{false, segment({-11, 0}, {-12, 0}), 0},
                        {false, [](double t) {
                             return Point{-(10 + std::cos(kPi / 2 * t)), std::sin(kPi / 2 * t)};
                         }, 1},
                        {false, bulge, r}}});
    }
    {
        // Extrusion (0.6, 0, 0.8): the plane's x axis is world y, its y axis (-0.8, 0, 0.6), so
        // an OCS point (x, y, z) lies at world (-0.8·y + 0.6·z, x). Extrusion (0, 0.6, 0.8): x
        // axis (-1, 0, 0), y axis (0, -0.8, 0.6): world (-x, -0.8·y + 0.6·z).
        out.push_back(
            {"tilted extrusions, with elevations",
             entity("CIRCLE", Tags{{10, "2"}, {20, "1"}, {30, "5"}, {40, "3"}, {210, "0.6"},
                                   {220, "0"}, {230, "0.8"}}) +
                 with_bulges({{{0, 0}, 0}, {{4, 0}, 0}, {{4, 2}, 0}}, 0,
                             {{38, "10"}, {210, "0"}, {220, "0.6"}, {230, "0.8"}}),
             "",
             {{true, [](double t) {
                   const double x = 2 + 3 * std::cos(2 * kPi * t), y = 1 + 3 * std::sin(2 * kPi * t);
                   return Point{-0.8 * y + 0.6 * 5, x};
               }, 3},
              {false, chain({segment({0, 6}, {-4, 6}), segment({-4, 6}, {-4, 4.4})}), 0}}});
    }
    {
        // Whole: x = 1 + 4 cos t, y = 2 + 2 sin t. Partial, major axis (0, 3): the minor axis
        // lies a quarter turn counter-clockwise, (-1.5, 0); with extrusion (0, 0, -1) clockwise.
        out.push_back(
            {"whole and partial ellipse",
             entity("ELLIPSE", Tags{{10, "1"}, {20, "2"}, {11, "4"}, {21, "0"}, {40, "0.5"},
                                    {41, "0"}, {42, num(2 * kPi)}}) +
                 entity("ELLIPSE", Tags{{10, "0"}, {20, "0"}, {11, "0"}, {21, "3"}, {40, "0.5"},
                                        {41, "0"}, {42, num(kPi / 2)}}) +
                 entity("ELLIPSE", Tags{{10, "0"}, {20, "0"}, {11, "0"}, {21, "3"}, {40, "0.5"},
                                        {41, "0"}, {42, num(kPi / 2)}, {210, "0"}, {220, "0"},
                                        {230, "-1"}}),
             "",
             {{true, circle({1, 2}, 4, 2, 0, 2 * kPi), 4},
              {false, [](double t) {
                   const double a = kPi / 2 * t;
                   return Point{-1.5 * std::sin(a), 3 * std::cos(a)};
               }, 6},
              {false, [](double t) {
                   const double a = kPi / 2 * t;
                   return Point{1.5 * std::sin(a), 3 * std::cos(a)};
               }, 6}}});
    }
    {
        // Parameters beyond a lap are reduced first: 1000.5 to 1001 is the half-radian arc there
        // (not 159 laps short of it), and a sweep of a lap or more is the whole ellipse.
        out.push_back(
            {"ellipse parameters beyond a lap",
             entity("ELLIPSE", Tags{{10, "0"}, {20, "0"}, {11, "0"}, {21, "3"}, {40, "0.5"},
                                    {41, "1000.5"}, {42, "1001"}}) +
                 entity("ELLIPSE", Tags{{10, "1"}, {20, "2"}, {11, "4"}, {21, "0"}, {40, "0.5"},
                                        {41, "-3"}, {42, "1e6"}}),
             "",
             {{false, [](double t) {
                   const double a = 1000.5 + 0.5 * t;
                   return Point{-1.5 * std::sin(a), 3 * std::cos(a)};
               }, 6},
              {true, circle({1, 2}, 4, 2, -3, 2 * kPi), 4}}});
    }
    {
        // Block point (x, y) → (10 - 3·y, 5 + 2·x): scaled by (2, 3), turned a quarter, moved.
        out.push_back({"ellipse inside a rotated, scaled block",
                       insert("E", {{10, "10"}, {20, "5"}, {41, "2"}, {42, "3"}, {50, "90"}}),
                       block("E", entity("ELLIPSE", Tags{{10, "1"}, {20, "0"}, {11, "2"},
                                                         {21, "0"}, {40, "0.5"}})),
                       {{true, [](double t) {
                             const double a = 2 * kPi * t;
                             return Point{10 - 3 * std::sin(a), 7 + 4 * std::cos(a)};
                         }, 8}}});
    }
    {
        // The base point (5, 5) goes to the insertion point (10, 0) before scaling and turning.
        out.push_back(
            {"block with a base point away from the origin",
             insert("B", {{10, "10"}, {20, "0"}, {41, "2"}, {42, "2"}, {50, "90"}}),
             block_at("B", line(6, 5, 7, 5) +
                               entity("CIRCLE", Tags{{10, "5"}, {20, "6"}, {40, "1"}}), 5, 5),
             {{false, segment({10, 2}, {10, 4}), 0},
              {true, circle({8, 0}, 2, 2, kPi / 2, 2 * kPi), 2}}});
    }
    {
        // Copy (i, j) is moved by (10·i, 20·j) turned a quarter: (-20·j, 10·i), not scaled.
        std::vector<TrueCurve> copies;
        for (int j = 0; j < 2; ++j) {
            for (int i = 0; i < 3; ++i) {
                const Point start{100.0 - 20 * j, 10.0 * i};
                copies.push_back({false, segment(start, {start.x, start.y + 2}), 0});
            }
        }
        out.push_back({"3 x 2 array",
                       insert("A", {{10, "100"}, {20, "0"}, {41, "2"}, {42, "2"}, {50, "90"},
                                    {70, "3"}, {71, "2"}, {44, "10"}, {45, "20"}}),
                       block("A", line(0, 0, 1, 0)), copies});
    }
    {
        // z through two levels: the circle's elevation 5 and the inner reference's z 1 put the
        // circle at z 6 in the outer block, which the tilted outer reference turns into x.
        out.push_back({"elevation kept through nested references",
                       insert("OUTER", extrusion(0.6, 0, 0.8)),
                       block("OUTER", insert("INNER", {{10, "0"}, {20, "0"}, {30, "1"}})) +
                           block("INNER", entity("CIRCLE", Tags{{10, "0"}, {20, "0"}, {30, "5"},
                                                                {40, "1"}})),
                       {{true, [](double t) {
                             const double a = 2 * kPi * t;
                             return Point{-0.8 * std::sin(a) + 0.6 * 6, std::cos(a)};
                         }, 1}}});
    }
    return out;
}

TEST(ImportCurves, FollowTheTrueCurveInAsciiAndBinary) {
    for (const Fixture& f : fixtures()) {
        const std::string text = file(f.entities, f.blocks);
        for (const bool binary : {false, true}) {
            const std::string what = std::string(f.what) + (binary ? " (binary)" : "");
            const Imported r = import(binary ? dxf::ascii_to_binary(text, false) : text);
            EXPECT_EQ(r.lines, clean_lines("t.dxf", f.curves.size())) << what;
            ASSERT_EQ(r.paths.size(), f.curves.size()) << what;
            for (std::size_t i = 0; i < f.curves.size(); ++i)
                expect_follows(r.paths[i], f.curves[i], what + ", path " + std::to_string(i));
        }
    }
}

}  // namespace
