// Arcs found again in flattened paths: which runs become arcs, and that every arc written lies on
// the circle its points came from. The circles are worked out here from the bulges with
// trigonometry of their own, not with the writer's formula.

#include "dxf/write/arc_runs.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

using namespace dxfclean;
using dxf::ArcVertex;

namespace {

constexpr double pi = std::numbers::pi;

// The points import makes of an ARC: `segments` equal steps from start to end, counter-clockwise.
std::vector<Point> arc_points(Point c, double r, double start_deg, double end_deg, int segments) {
    std::vector<Point> pts;
    const double start = start_deg * pi / 180, end = end_deg * pi / 180;
    for (int i = 0; i <= segments; ++i) {
        const double t = start + (end - start) * (static_cast<double>(i) / segments);
        pts.push_back({c.x + r * std::cos(t), c.y + r * std::sin(t)});
    }
    return pts;
}

// A closed regular polygon of n corners, as import makes of a CIRCLE when n is 64.
Path polygon(Point c, double r, int n) {
    Path p{{}, true};
    for (int i = 0; i < n; ++i) {
        const double t = 2.0 * pi * (i / static_cast<double>(n));
        p.points.push_back({c.x + r * std::cos(t), c.y + r * std::sin(t)});
    }
    return p;
}

void append(std::vector<Point>& to, const std::vector<Point>& pts, bool skip_first) {
    to.insert(to.end(), pts.begin() + (skip_first ? 1 : 0), pts.end());
}

// A slot: two straight sides joined by half circles, as one closed path.
Path rounded_slot() {
    Path p{{}, true};
    const auto right = arc_points({40, -40}, 10, -90, 90, 18);
    const auto left = arc_points({0, -40}, 10, 90, 270, 18);
    p.points.push_back(left.back());
    append(p.points, right, false);
    append(p.points, left, false);
    p.points.pop_back();  // the first point again
    return p;
}

// An arc whose fifth point slid along the circle: its chords are no longer equal there.
Path uneven_arc() {
    Path p{arc_points({0, 0}, 50, 0, 90, 9), false};
    p.points[5] = {50 * std::cos(pi / 180 * 50.5), 50 * std::sin(pi / 180 * 50.5)};
    return p;
}

// A counter-clockwise quarter and then a clockwise one, joined smoothly: an S.
Path s_curve() {
    Path p{arc_points({0, 0}, 10, -90, 0, 9), false};
    append(p.points, arc_points({20, 0}, 10, 180, 90, 9), true);
    return p;
}

struct Circle {
    Point c;
    double r;
};

// Where the arc of a stretch lies: its circle from the chord and the included angle 4 atan(b).
Circle circle_of(Point a, Point b, double bulge) {
    const double theta = 4 * std::atan(bulge);
    const double chord = std::hypot(b.x - a.x, b.y - a.y);
    const double r = chord / (2 * std::abs(std::sin(theta / 2)));
    const double h = r * std::cos(std::abs(theta) / 2) * (theta > 0 ? 1 : -1) / chord;
    return {{(a.x + b.x) / 2 - h * (b.y - a.y), (a.y + b.y) / 2 + h * (b.x - a.x)}, r};
}

// Whether p lies on the arc from a with that bulge: on its circle and within its sweep.
bool on_arc(Point a, Point b, double bulge, Point p) {
    const Circle k = circle_of(a, b, bulge);
    if (std::abs(std::hypot(p.x - k.c.x, p.y - k.c.y) - k.r) > 1e-9 * k.r) return false;
    const double theta = 4 * std::atan(bulge);
    double swept = std::atan2(p.y - k.c.y, p.x - k.c.x) - std::atan2(a.y - k.c.y, a.x - k.c.x);
    if (theta < 0) swept = -swept;
    swept = std::fmod(swept + 4 * pi, 2 * pi);
    return swept <= std::abs(theta) + 1e-9 || swept >= 2 * pi - 1e-9;
}

struct Case {
    std::string name;
    Path path;
    std::size_t vertices;
    std::size_t arcs;
};

}  // namespace

TEST(ArcRuns, FlattenedArcsBecomeArcsAndPolygonsStayPolygons) {
    const std::vector<Case> cases = {
        {"circle of 64 points", polygon({50, 50}, 10, 64), 2, 2},
        {"circle far from the origin", polygon({1e5, -2e5}, 3, 64), 2, 2},
        {"circle of 45 points: 8 degrees, 3 arcs of 120", polygon({0, 0}, 5, 45), 3, 3},
        {"36-gon turning 10 degrees", polygon({0, 0}, 5, 36), 2, 2},
        {"30-gon turning 12 degrees", polygon({0, 0}, 5, 30), 30, 0},
        {"hexagon", polygon({200, 0}, 10, 6), 6, 0},
        {"120 degree arc", {arc_points({100, 0}, 20, 0, 120, 12), false}, 2, 1},
        {"270 degree arc: two arcs", {arc_points({0, 0}, 7, 30, 300, 27), false}, 3, 2},
        {"open full circle", {arc_points({3, 4}, 2, 0, 360, 36), false}, 3, 2},
        {"clockwise arc", {arc_points({0, 0}, 5, 90, 10, 8), false}, 2, 1},
        {"rounded slot", rounded_slot(), 4, 2},
        {"uneven chord: two arcs and the straight stretch between", uneven_arc(), 5, 2},
        {"S: two arcs of opposite sense", s_curve(), 3, 2},
        {"3 chords are an arc", {arc_points({0, 0}, 5, 0, 30, 3), false}, 2, 1},
        {"2 chords are not", {arc_points({0, 0}, 5, 0, 20, 2), false}, 3, 0},
        {"straight stretch", {{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}, false}, 6, 0},
        {"zigzag of equal chords", {{{0, 0}, {1, 0.1}, {2, 0}, {3, 0.1}, {4, 0}}, false}, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<ArcVertex> out = dxf::arc_vertices(c.path);
        const std::vector<Point>& pts = c.path.points;
        // Every vertex written is a point of the path, in order; the first one stays first.
        std::vector<std::size_t> at;
        std::size_t from = 0;
        for (const ArcVertex& v : out) {
            while (from < pts.size() && !(pts[from] == v.p)) ++from;
            ASSERT_LT(from, pts.size()) << "a vertex that is no point of the path";
            at.push_back(from++);
        }
        ASSERT_FALSE(at.empty());
        EXPECT_EQ(at[0], 0u);
        std::size_t arcs = 0;
        for (std::size_t k = 0; k < out.size(); ++k) {
            const bool closing = k + 1 == out.size();
            if (closing && !c.path.closed) {
                EXPECT_EQ(out[k].bulge, 0);
                EXPECT_EQ(at[k], pts.size() - 1) << "the last point is written";
                break;
            }
            const std::size_t end = closing ? pts.size() : at[k + 1];
            if (out[k].bulge == 0) {
                EXPECT_EQ(end, at[k] + 1) << "a straight stretch skips no point";
                continue;
            }
            ++arcs;
            EXPECT_LE(std::abs(out[k].bulge), 1 + 1e-12) << "more than a half circle";
            const Point b = pts[end % pts.size()];
            for (std::size_t j = at[k]; j <= end; ++j)
                EXPECT_TRUE(on_arc(out[k].p, b, out[k].bulge, pts[j % pts.size()]))
                    << "point " << j << " is off the arc from vertex " << k;
        }
        EXPECT_EQ(out.size(), c.vertices);
        EXPECT_EQ(arcs, c.arcs);
    }
}

// The circle of a written arc is the circle the points were taken from, not just one through
// them: centre and radius of every arc of a flattened circle.
TEST(ArcRuns, ArcsOfACircleHaveItsCentreAndRadius) {
    for (const Point centre : {Point{50, 50}, Point{-1234.5, 1e4}}) {
        const std::vector<ArcVertex> out = dxf::arc_vertices(polygon(centre, 10, 64));
        ASSERT_LE(out.size(), 4u);
        for (std::size_t k = 0; k < out.size(); ++k) {
            const Circle c = circle_of(out[k].p, out[(k + 1) % out.size()].p, out[k].bulge);
            EXPECT_NEAR(c.c.x, centre.x, 1e-9 * 10);
            EXPECT_NEAR(c.c.y, centre.y, 1e-9 * 10);
            EXPECT_NEAR(c.r, 10, 1e-9 * 10);
        }
    }
}

// The box an arc needs: its ends and the extreme points of its circle that it passes.
TEST(ArcRuns, StretchBoxHoldsTheArcsExtremes) {
    struct BoxCase {
        Point a, b;
        double bulge;
        Point min, max;
    };
    const BoxCase cases[] = {
        {{10, 0}, {-10, 0}, 1, {-10, 0}, {10, 10}},    // upper half, counter-clockwise
        {{10, 0}, {-10, 0}, -1, {-10, -10}, {10, 0}},  // lower half, clockwise
        {{0, -10}, {0, 10}, 1, {0, -10}, {10, 10}},    // right half
        {{1, 1}, {4, 5}, 0, {1, 1}, {4, 5}},           // straight
    };
    for (const BoxCase& c : cases) {
        Point lo = c.a, hi = c.a;
        dxf::grow_by_stretch(c.a, c.b, c.bulge, lo, hi);
        EXPECT_NEAR(lo.x, c.min.x, 1e-12);
        EXPECT_NEAR(lo.y, c.min.y, 1e-12);
        EXPECT_NEAR(hi.x, c.max.x, 1e-12);
        EXPECT_NEAR(hi.y, c.max.y, 1e-12);
    }
}
