// Arc fitting: exact cases checked against the curve they must give, and a table of shapes and
// distances judged by the independent check of fit_distance_check (samples of the written curve
// against the path's points and chords, both ways).

#include "dxf/write/arc_fit/fit_arcs.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>
#include <string>

#include "fit_distance_check.hpp"

using namespace dxfclean;
using dxf::ArcVertex;
using dxf::fit_arcs;

namespace {

constexpr double pi = std::numbers::pi;

// Gives segments + 1 points, both ends included. An end angle below the start angle runs
// clockwise, which s_curve uses for its second half.
std::vector<Point> arc_points(Point c, double r, double start_deg, double end_deg, int segments) {
    std::vector<Point> pts;
    for (int i = 0; i <= segments; ++i) {
        const double t = (start_deg + (end_deg - start_deg) * i / segments) * pi / 180;
        pts.push_back({c.x + r * std::cos(t), c.y + r * std::sin(t)});
    }
    return pts;
}

// Skips a point equal to the one before it. Only the last point is compared, so an outline that
// comes back to its first point must drop the repeat itself, as rounded_rectangle does.
void append(std::vector<Point>& to, const std::vector<Point>& pts) {
    for (const Point& p : pts)
        if (to.empty() || !(to.back() == p)) to.push_back(p);
}

// Counter-clockwise from (c.x + r, c.y), 360 / n degrees apart. The loop stops before n because a
// closed path implies the chord back to its first point.
Path circle(Point c, double r, int n) {
    Path p{{}, true};
    for (int i = 0; i < n; ++i) {
        const double t = 2 * pi * i / n;
        p.points.push_back({c.x + r * std::cos(t), c.y + r * std::sin(t)});
    }
    return p;
}

// A rectangle w x h with corners rounded to r, each fillet in `segments` chords, starting where
// the bottom side starts.
Path rounded_rectangle(double w, double h, double r, int segments) {
    Path p{{}, true};
    append(p.points, {{r, 0}});
    append(p.points, arc_points({w - r, r}, r, -90, 0, segments));
    append(p.points, arc_points({w - r, h - r}, r, 0, 90, segments));
    append(p.points, arc_points({r, h - r}, r, 90, 180, segments));
    append(p.points, arc_points({r, r}, r, 180, 270, segments));
    p.points.pop_back();  // (r, 0) again
    return p;
}

// Two quarter circles of radius 10 turning opposite ways, meeting in the same direction.
Path s_curve() {
    // The first arc turns left from (0, 0) to (10, 10) and arrives heading straight up; the second
    // leaves in that direction and turns right to (20, 20).
    Path p{{}, false};
    append(p.points, arc_points({0, 10}, 10, -90, 0, 16));
    append(p.points, arc_points({20, 10}, 10, 180, 90, 16));
    return p;
}

// n + 1 points over x from 0 to 60, nearly two waves. The tightest bend, at a crest, has radius 5.
Path sine(int n) {
    Path p{{}, false};
    for (int i = 0; i <= n; ++i) {
        const double x = 60.0 * i / n;
        p.points.push_back({x, 5 * std::sin(x / 5)});
    }
    return p;
}

// A deterministic wobble in [-1, 1].
double wobble(int i) {
    return std::sin(i * 12.9898) * 0.5 + std::sin(i * 78.233) * 0.5;
}

// Holds a fit to the limits of fitcheck::judge. The extra thousandth of dist matches the accuracy
// to which judge samples the arcs: for dist 0.01 a point may lie 0.01001 from the curve.
void expect_within(const Path& path, const std::vector<ArcVertex>& written, double dist) {
    const fitcheck::Verdict v = fitcheck::judge(path, written, dist);
    EXPECT_LE(v.vertex_to_curve, dist * (1 + 1e-3));
    // This value is an excess: judge has already taken off dist and the bulge a circle through
    // neighbouring points has over its chord. For 64 points on radius 10 that bulge is 10 * (1 -
    // cos 2.8125°) = 0.012, which alone is more than a dist of 0.01.
    EXPECT_LE(v.curve_to_path, dist * 1e-3);
    // Turns of 20 degrees or more in the path count as corners and are left out of this angle.
    EXPECT_LE(v.kink_degrees, 0.1);
    // A bulge is the tangent of a quarter of the included angle, so 1 is a half circle.
    EXPECT_LE(v.largest_bulge, 1.0);
    EXPECT_TRUE(v.ends_kept);
}

TEST(FitArcs, CircleOf64PointsIsAFewArcsOnTheCircle) {
    const Path path = circle({3, 4}, 10, 64);
    const double dist = 0.01;
    const auto written = fit_arcs(path, dist);
    ASSERT_LE(written.size(), 4u);
    EXPECT_EQ(written.front().p, path.points.front());
    for (std::size_t k = 0; k < written.size(); ++k) {
        // circle_of divides by the sine and tangent of half the included angle, so a straight
        // stretch must stop the test here.
        ASSERT_NE(written[k].bulge, 0);
        const auto c = fitcheck::circle_of(written[k].p, written[(k + 1) % written.size()].p,
                                           written[k].bulge);
        EXPECT_LE(std::hypot(c.centre.x - 3, c.centre.y - 4), dist);
        EXPECT_NEAR(c.radius, 10, dist);
    }
    expect_within(path, written, dist);
}

// The noise reaches at most 0.002, a fifth of the distance allowed, so 401 points must shrink to
// the two ends.
TEST(FitArcs, NoisyLineIsOneLine) {
    Path path{{}, false};
    for (int i = 0; i <= 400; ++i) path.points.push_back({i * 0.25, 0.002 * wobble(i)});
    const auto written = fit_arcs(path, 0.01);
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[0].p, path.points.front());
    EXPECT_EQ(written[1].p, path.points.back());
    EXPECT_EQ(written[0].bulge, 0);
}

TEST(FitArcs, RoundedRectangleIsFourLinesAndFourTangentArcs) {
    const Path path = rounded_rectangle(40, 20, 5, 16);
    const auto written = fit_arcs(path, 0.01);
    ASSERT_EQ(written.size(), 8u);
    for (std::size_t k = 0; k < 8; ++k) {
        if (k % 2 == 0) {
            EXPECT_EQ(written[k].bulge, 0) << k;
        } else {
            // Odd vertices start the fillets because the path begins with the bottom side. The
            // sign is positive since the outline runs counter-clockwise, and tan(90° / 4) is
            // 0.4142.
            EXPECT_NEAR(written[k].bulge, std::tan(pi / 8), 1e-6) << k;  // a quarter circle
            const auto c = fitcheck::circle_of(written[k].p, written[(k + 1) % 8].p,
                                               written[k].bulge);
            EXPECT_NEAR(c.radius, 5, 0.01);
        }
    }
    expect_within(path, written, 0.01);
}

// The four corners lie on one circle of radius 7.07 about (5, 5), so closeness to the points alone
// would not rule out arcs; the right-angled turns must.
TEST(FitArcs, SquareStaysSquare) {
    const Path path{{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true};
    const auto written = fit_arcs(path, 0.01);
    ASSERT_EQ(written.size(), 4u);
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(written[k].p, path.points[k]);
        EXPECT_EQ(written[k].bulge, 0);
    }
}

TEST(FitArcs, SCurveIsTangentArcsTurningBothWays) {
    const Path path = s_curve();
    const auto written = fit_arcs(path, 0.01);
    ASSERT_LE(written.size(), 5u);
    bool left = false, right = false;
    // The last vertex of an open path starts no stretch, so its bulge is not looked at.
    for (std::size_t k = 0; k + 1 < written.size(); ++k) {
        EXPECT_NE(written[k].bulge, 0) << k;
        left = left || written[k].bulge > 0;
        right = right || written[k].bulge < 0;
    }
    EXPECT_TRUE(left && right);
    expect_within(path, written, 0.01);
}

TEST(FitArcs, SineKeepsWithinTheDistanceWithFarFewerVertices) {
    const Path path = sine(1200);
    const auto written = fit_arcs(path, 0.01);
    // 1201 points / 20 in whole numbers allows 60 vertices.
    EXPECT_LE(written.size(), path.points.size() / 20);
    expect_within(path, written, 0.01);
}

TEST(FitArcs, ClosedPathStartsAtItsFirstPointAndOpenEndsStay) {
    Path closed = circle({0, 0}, 7, 90);
    // Moves the start to the point at 68 degrees, so that a fit which picks its own starting point
    // is noticed.
    std::rotate(closed.points.begin(), closed.points.begin() + 17, closed.points.end());
    const auto c = fit_arcs(closed, 0.001);
    EXPECT_EQ(c.front().p, closed.points.front());
    // The sweep of 190 degrees is more than a half circle, so one arc cannot hold it. The ends are
    // compared for equality, which asks for the input points themselves and not ones worked out
    // again from a circle.
    Path open{arc_points({1e6, -2e6}, 30, 10, 200, 60), false};
    const auto o = fit_arcs(open, 0.001);
    EXPECT_EQ(o.front().p, open.points.front());
    EXPECT_EQ(o.back().p, open.points.back());
    expect_within(closed, c, 0.001);
    expect_within(open, o, 0.001);
}

TEST(FitArcs, FewPointsAreWrittenAsTheyAre) {
    const Path two{{{0, 0}, {1, 1}}, false};
    const auto written = fit_arcs(two, 0.01);
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[1].p, (Point{1, 1}));
    // Only two distinct points remain here, too few to fit, and the repeats are expected to come
    // through as well: four points in, four out.
    const Path repeated{{{0, 0}, {0, 0}, {2, 0}, {0, 0}}, true};
    EXPECT_EQ(fit_arcs(repeated, 0.01).size(), 4u);
}

// Shapes of every kind at distances from fine to coarse, all judged independently.
struct Shape {
    const char* name;
    std::function<Path()> make;
};

// Turns fall on both sides of the 20 degrees at which judge sees a corner: the hexagon's 60
// degrees may stay sharp, while the 15 degrees of the 24-gons must be smoothed into the curve.
std::vector<Shape> shapes() {
    return {
        {"circle64", [] { return circle({5, 5}, 10, 64); }},
        {"circle720", [] { return circle({-3, 2}, 50, 720); }},
        {"coarse 24-gon", [] { return circle({0, 0}, 10, 24); }},
        {"hexagon", [] { return circle({0, 0}, 10, 6); }},
        {"rounded rectangle", [] { return rounded_rectangle(40, 20, 5, 16); }},
        {"s-curve", [] { return s_curve(); }},
        {"sine", [] { return sine(1200); }},
        {"ellipse", [] {
             // The radius of curvature runs from 8² / 30 = 2.1 at the ends of the long axis to 30²
             // / 8 = 112.5 on the flat sides.
             Path p{{}, true};
             for (int i = 0; i < 300; ++i) {
                 const double t = 2 * pi * i / 300;
                 p.points.push_back({30 * std::cos(t), 8 * std::sin(t)});
             }
             return p;
         }},
        {"spiral", [] {
             Path p{{}, false};
             for (int i = 0; i <= 800; ++i) {
                 // The radius grows from 1 to 13.8 over about two and a half turns, so no single
                 // circle fits any long part.
                 const double t = i * 0.02, r = 1 + 0.8 * t;
                 p.points.push_back({r * std::cos(t), r * std::sin(t)});
             }
             return p;
         }},
        {"noisy circle", [] {
             // The shift of up to 0.003 is above the finest distance of the table, 0.001, and
             // below the next, 0.01.
             Path p = circle({0, 0}, 20, 500);
             for (std::size_t i = 0; i < p.points.size(); ++i)
                 p.points[i].x += 0.003 * wobble(static_cast<int>(i));
             return p;
         }},
        {"gear", [] {
             Path p{{}, true};
             for (int tooth = 0; tooth < 8; ++tooth) {
                 // Each 45-degree step has an arc at radius 20 and one at radius 24. The 5-degree
                 // gaps between them hold no points, so single chords form the flanks.
                 const double a = tooth * 45.0;
                 append(p.points, arc_points({0, 0}, 20, a, a + 20, 8));
                 append(p.points, arc_points({0, 0}, 24, a + 25, a + 40, 6));
             }
             return p;
         }},
        {"uneven spline-like", [] {
             // Chords of every length along a smooth closed blob.
             Path p{{}, true};
             double t = 0;
             for (int i = 0; t < 2 * pi; ++i) {
                 const double r = 10 + 3 * std::cos(3 * t) + std::sin(5 * t);
                 p.points.push_back({r * std::cos(t), r * std::sin(t)});
                 // The step varies from 0.004 to 0.034 radians, and the loop ends on the angle, so
                 // the closing chord is whatever is left.
                 t += 0.004 + 0.03 * (0.5 + 0.5 * std::sin(i * 0.7));
             }
             return p;
         }},
        {"dense 24-gon", [] {
             // Straight sides of many points meeting at gentle 15-degree turns: lines joined by
             // fillets.
             const Path corners = circle({0, 0}, 30, 24);
             Path p{{}, true};
             for (int k = 0; k < 24; ++k) {
                 const Point a = corners.points[k], b = corners.points[(k + 1) % 24];
                 // Stops short of b, which the next side adds as its own first point.
                 for (int i = 0; i < 20; ++i)
                     p.points.push_back({a.x + (b.x - a.x) * i / 20, a.y + (b.y - a.y) * i / 20});
             }
             return p;
         }},
        {"bent bar", [] {
             Path p{{}, false};
             Point at{0, 0};
             for (int side = 0; side < 4; ++side) {
                 const double a = side * 12 * pi / 180;
                 for (int i = 0; i < 50; ++i) {
                     p.points.push_back(at);
                     at = {at.x + 0.2 * std::cos(a), at.y + 0.2 * std::sin(a)};
                 }
             }
             // The loop stores each point before stepping on, so the end of the last side is still
             // to be added.
             p.points.push_back(at);
             return p;
         }},
        {"nearly closed rectangle", [] {
             // Its last point a hair from its first, as some files close outlines.
             return Path{{{0, 0}, {10, 0}, {10, 5}, {0, 5}, {1e-15, 2e-15}}, true};
         }},
        {"gentle bend by a corner", [] {
             // A short chord, a 1.5-degree bend, a long straight chord, then corners.
             return Path{{{19.46, 40.30}, {22.63, 41.99}, {42.63, 51.99}, {38.70, 41.78}}, true};
         }},
        {"far from the origin", [] {
             Path p = sine(400);
             // Squares of 4e6 are 1.6e13, where neighbouring doubles lie 0.002 apart; a fit
             // working on raw coordinates instead of differences would lose the detail a distance
             // of 0.001 needs.
             for (Point& q : p.points) q.x += 4e6, q.y -= 3e6;
             return p;
         }},
    };
}

TEST(FitArcs, TableOfShapesAndDistancesKeepsTheBound) {
    std::printf("%-20s %8s %8s %8s %10s %10s %8s\n", "shape", "dist", "points", "written",
                "vertex/d", "curve/d", "kink deg");
    for (const Shape& shape : shapes()) {
        const Path path = shape.make();
        for (const double dist : {0.001, 0.01, 0.1, 1.0}) {
            SCOPED_TRACE(std::string(shape.name) + " at " + std::to_string(dist));
            const auto written = fit_arcs(path, dist);
            const fitcheck::Verdict v = fitcheck::judge(path, written, dist);
            // Both ratios are to be read against 1: curve_to_path already has dist taken off, so 1
            // is added back.
            std::printf("%-20s %8g %8zu %8zu %10.4f %10.4f %8.4f\n", shape.name, dist,
                        path.points.size(), written.size(), v.vertex_to_curve / dist,
                        1 + v.curve_to_path / dist, v.kink_degrees);
            // The same limits as in expect_within, written out here because the verdict is also
            // needed for the printed row.
            EXPECT_LE(v.vertex_to_curve, dist * (1 + 1e-3));
            EXPECT_LE(v.curve_to_path, dist * 1e-3);
            EXPECT_LE(v.kink_degrees, 0.1);
            EXPECT_LE(v.largest_bulge, 1.0);
            EXPECT_TRUE(v.ends_kept);
        }
    }
}

}  // namespace
