/*
 * Checks the geometric primitives against values worked out by hand, mostly at the edges of their
 * ranges: empty and zero-length input, parallel lines, touching ends and exact thresholds. The
 * angle comparison is instead checked against a direct arc cosine, over fixed and seeded random
 * cosines, so a failure can be repeated.
 */
#include "model/primitives.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

using namespace dxfclean;

namespace {

std::vector<Point> arc_points(double radius, double from_deg, double to_deg, double step_deg) {
    std::vector<Point> pts;
    // The small slack keeps the end angle in the list when adding up steps has rounded slightly
    // past it. From 0 to 360 by 10 this gives 37 points, the last falling on the first again up to
    // rounding.
    for (double a = from_deg; a <= to_deg + 1e-9; a += step_deg) {
        const double r = a * 3.141592653589793 / 180.0;
        pts.push_back({radius * std::cos(r), radius * std::sin(r)});
    }
    return pts;
}

}  // namespace

TEST(Primitives, PolylineLen) {
    EXPECT_EQ(polyline_len({{0, 0}, {3, 4}, {3, 0}}), 9.0);
    EXPECT_EQ(polyline_len({{1, 1}}), 0.0);
    EXPECT_EQ(polyline_len({}), 0.0);
}

TEST(Primitives, IsArc) {
    struct Case {
        const char* name;
        std::vector<Point> pts;
        bool expected;
    };
    // The sweep needed lies above 270 degrees and at most 300. The square shows that corners lying
    // on one circle are not enough.
    const Case cases[] = {
        {"full circle of 37 points", arc_points(10, 0, 360, 10), true},
        {"half circle", arc_points(10, 0, 180, 10), false},
        {"300 degrees", arc_points(10, 0, 300, 10), true},
        {"270 degrees", arc_points(10, 0, 270, 10), false},
        {"square corners", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, false},
        {"radius 0.4", arc_points(0.4, 0, 360, 10), false},
        {"two points", {{0, 0}, {10, 0}}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(is_arc(c.pts), c.expected) << c.name;
}

TEST(Primitives, CompareAngleDecidesAsTheArcCosineWould) {
    // Cosines on both sides of each boundary, from far off down to the last few representable
    // steps, and values the guards let through to the arc cosine.
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> anywhere(-1.0, 1.0), offset(-1e-8, 1e-8);
    for (const double degrees : {10.0, 30.0}) {
        const double boundary = std::cos(degrees * (3.141592653589793 / 180.0));
        std::vector<double> cosines = {-1.0, 1.0, boundary, std::nan("")};
        double step = 0.1;
        // Halving 0.1 sixty times ends near 1.7e-19, below the spacing of doubles here, so the
        // last entries equal the boundary itself.
        for (int k = 0; k < 60; ++k, step /= 2) {
            cosines.push_back(boundary + step);
            cosines.push_back(boundary - step);
        }
        for (int k = 0; k < 20; ++k) {
            // These terms reach at most 1.9e-16, which lands one to three representable steps
            // above the boundary.
            cosines.push_back(std::nextafter(boundary, 2.0) + k * 1e-17);
            cosines.push_back(boundary + offset(rng));
            cosines.push_back(anywhere(rng));
        }
        for (double c : cosines) {
            if (!std::isnan(c)) c = std::clamp(c, -1.0, 1.0);  // as the callers hold it
            const double angle = to_degrees(std::acos(c));
            // A larger cosine means a smaller angle, so the sign is opposite to that of comparing
            // cosines. NaN fails both comparisons and is expected to give 0.
            const int expected = angle < degrees ? -1 : angle > degrees ? 1 : 0;
            EXPECT_EQ(compare_angle(c, degrees, boundary), expected) << degrees << " " << c;
        }
    }
}

TEST(Primitives, SegOverlap) {
    using R = std::optional<std::pair<double, double>>;
    const Point a1{0, 0}, a2{10, 0};
    struct Case {
        Point b1, b2;
        double tol;
        R expected;
    };
    // Results are fractions of a1-a2 in ascending order, whichever way b runs, and cut to 0..1.
    // Touching at x = 10 leaves no length and counts as no overlap. The case ending at 0.4 is
    // refused although both ends lie within 0.5 of the line; it leans about 7.6 degrees, against
    // 1.9 in the accepted case after it.
    const Case cases[] = {
        {{2, 0.1}, {5, 0.1}, 0.5, R{{0.2, 0.5}}},
        {{5, 0.1}, {2, 0.1}, 0.5, R{{0.2, 0.5}}},
        {{-5, 0}, {15, 0}, 0.5, R{{0.0, 1.0}}},
        {{10, 0}, {15, 0}, 0.5, std::nullopt},
        {{12, 0}, {15, 0}, 0.5, std::nullopt},
        {{2, 0}, {5, 0.4}, 0.5, std::nullopt},
        {{2, 0}, {5, 0.1}, 0.5, R{{0.2, 0.5}}},
        {{3, 3}, {3, 3}, 0.5, std::nullopt},
    };
    for (const Case& c : cases) {
        const R got = seg_overlap(a1, a2, c.b1, c.b2, c.tol);
        ASSERT_EQ(got.has_value(), c.expected.has_value());
        if (got) {
            EXPECT_DOUBLE_EQ(got->first, c.expected->first);
            EXPECT_DOUBLE_EQ(got->second, c.expected->second);
        }
    }
    EXPECT_FALSE(seg_overlap(a1, a1, {0, 0}, {1, 0}, 0.5));
}

TEST(Primitives, Point2SegAndSegPoint) {
    EXPECT_EQ(point2seg({5, 5}, {0, 0}, {10, 0}), 5.0);
    // The foot of the perpendicular lies before the start, so the distance runs to the end point:
    // 5, not the 4 to the infinite line.
    EXPECT_EQ(point2seg({-3, 4}, {0, 0}, {10, 0}), 5.0);
    EXPECT_DOUBLE_EQ(point2seg({1, 1}, {2, 2}, {2, 2}), std::sqrt(2.0));
    EXPECT_EQ(seg_point({0, 0}, {10, 0}, 1.5), (Point{15, 0}));
}

TEST(Primitives, SegIntersectIsStrict) {
    EXPECT_TRUE(seg_intersect({0, 0}, {10, 0}, {5, -5}, {5, 5}));
    // Crossings close to an end do not count: 0.05 along a length of 10 is t = 0.005, under the
    // 0.01 margin.
    EXPECT_FALSE(seg_intersect({0, 0}, {10, 0}, {0.05, -5}, {0.05, 5}));
    EXPECT_FALSE(seg_intersect({0, 0}, {10, 0}, {5, 0}, {5, 5}));
    EXPECT_FALSE(seg_intersect({0, 0}, {10, 0}, {0, 1}, {10, 1}));
    EXPECT_FALSE(seg_intersect({0, 0}, {10, 0}, {0.1, -5}, {0.1, 5}));  // t exactly 0.01
}
