/*
 * Checks the distance from a point to a segment and the picking of a path by pixel position, with
 * hand-computed cases first and random drawings last. The small tests place most paths in pixel
 * coordinates through on_screen and identity_view, so distances can be read off the numbers. The
 * random test compares hit_test with plain_hit_test, which visits every segment and so serves as
 * the reference for the result, including ties and the inclusive tolerance. A change of the
 * picking rule has to be made in plain_hit_test as well, or the two drift apart.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "frame/hit_test.hpp"

using namespace dxfclean;
using dxfclean::frame::hit_test;
using dxfclean::frame::point_dist;
using dxfclean::frame::ViewTransform;

namespace {

// Pixels equal drawing units, y pointing down as on the screen.
ViewTransform identity_view() {
    ViewTransform view;
    view.scale = 1.0;
    view.translate_x = 0;
    view.translate_y = 0;
    return view;
}

// The conversion to pixels negates y, so negating it here cancels out: on_screen(100, 100) is
// stored as (100, -100) and lands on pixel (100, 100).
Point on_screen(double x, double y) {
    return {x, -y};
}

// Every segment of every path, every point converted: the rule the fast search must match.
std::optional<std::size_t> plain_hit_test(const PathList& paths, const ViewTransform& view,
                                          double sx, double sy, double tol) {
    std::optional<std::size_t> best;
    // Starting above tol lets a distance of exactly tol win, which a start at tol with the strict
    // < below would refuse; the check at the end drops what lies between tol and tol + 1.
    double bestd = tol + 1;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        std::vector<Point> px;
        for (const Point& p : paths[i].points) {
            px.push_back({std::nearbyint(p.x * view.scale + view.translate_x),
                          std::nearbyint(-p.y * view.scale + view.translate_y)});
        }
        auto consider = [&](Point a, Point b) {
            const double d = point_dist({sx, sy}, a, b);
            if (d < bestd) bestd = d, best = i;
        };
        for (std::size_t k = 0; k + 1 < px.size(); ++k) consider(px[k], px[k + 1]);
        if (paths[i].closed && px.size() >= 2) consider(px.back(), px.front());
    }
    if (bestd <= tol) return best;
    return std::nullopt;
}

}  // namespace

TEST(PointDist, NearestPointOfTheSegment) {
    struct Case {
        Point p, a, b;
        double d;
    };
    // Foot inside the segment, then beyond either end (3-4-5 triangles), a segment of length zero,
    // a point on the segment, and a diagonal whose nearest point is (1, 1).
    const Case cases[] = {
        {{5, 3}, {0, 0}, {10, 0}, 3},  {{-3, 4}, {0, 0}, {10, 0}, 5},
        {{13, 4}, {0, 0}, {10, 0}, 5}, {{3, 4}, {0, 0}, {0, 0}, 5},
        {{1, 1}, {0, 0}, {2, 2}, 0},   {{0, 2}, {0, 0}, {2, 2}, std::sqrt(2.0)},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(point_dist(c.p, c.a, c.b), c.d);
}

TEST(HitTest, PicksWithinTheToleranceInclusive) {
    const ViewTransform view = identity_view();
    const PathList paths{Path{{on_screen(100, 100), on_screen(200, 100)}, false}};
    EXPECT_EQ(hit_test(paths, view, 150, 106, 6), 0u);
    EXPECT_EQ(hit_test(paths, view, 150, 106.1, 6), std::nullopt);
    EXPECT_EQ(hit_test(paths, view, 150, 94, 6), 0u);
    EXPECT_EQ(hit_test(paths, view, 206, 100, 6), 0u);
    EXPECT_EQ(hit_test(paths, view, 204, 104, 6), 0u);  // 5.66 from the end point
    // 5 across and 5 down from the end point is 7.07: the reach is round at the ends, not square.
    EXPECT_EQ(hit_test(paths, view, 205, 105, 6), std::nullopt);
}

TEST(HitTest, NearestWinsAndTheEarlierPathOnATie) {
    const ViewTransform view = identity_view();
    const PathList paths{
        Path{{on_screen(0, 0), on_screen(100, 0)}, false},
        Path{{on_screen(0, 10), on_screen(100, 10)}, false},
        Path{{on_screen(0, 4), on_screen(100, 4)}, false},
    };
    EXPECT_EQ(hit_test(paths, view, 50, 5, 6), 2u);
    EXPECT_EQ(hit_test(paths, view, 50, 7, 6), 1u);  // 3 from path 1 and from path 2
    const PathList twins{paths[1], paths[1]};
    EXPECT_EQ(hit_test(twins, view, 50, 12, 6), 0u);
}

TEST(HitTest, ClosingSegmentCountsButNotTheGapOfAnOpenPath) {
    const ViewTransform view = identity_view();
    const std::vector<Point> u{on_screen(0, 0), on_screen(0, 100), on_screen(100, 100),
                               on_screen(100, 0)};
    // The closing segment runs along y = 0, 2 pixels from the probe; without it the nearest sides
    // are 50 pixels away.
    EXPECT_EQ(hit_test({Path{u, true}}, view, 50, 2, 6), 0u);
    EXPECT_EQ(hit_test({Path{u, false}}, view, 50, 2, 6), std::nullopt);
    // A path needs two points; a closed pair is one segment.
    EXPECT_EQ(hit_test({Path{{on_screen(50, 0)}, true}}, view, 50, 0, 6), std::nullopt);
    EXPECT_EQ(hit_test({Path{{u[0], u[1]}, true}}, view, 3, 50, 6), 0u);
}

TEST(HitTest, MeasuresToRoundedPixels) {
    ViewTransform view = identity_view();
    view.translate_x = 0.5;  // drawing x 10 lands on 10.5 and is drawn at 10
    const PathList paths{Path{{{10, -100}, {10, -200}}, false}};
    EXPECT_EQ(hit_test(paths, view, 16, 150, 6), 0u);
    // Only the rounded position gives a hit here: 4 is 6 from 10 but 6.5 from 10.5.
    EXPECT_EQ(hit_test(paths, view, 4, 150, 6), 0u);
    view.translate_x = 1.5;  // 11.5 is drawn at 12
    EXPECT_EQ(hit_test(paths, view, 18, 150, 6), 0u);
    EXPECT_EQ(hit_test(paths, view, 5, 150, 6), std::nullopt);
}

TEST(HitTest, SkippingFarBlocksGivesThePlainResult) {
    bool picked = false, missed = false;  // the probes must see both outcomes
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> coord(-500, 500), step(-30, 30), unit(0, 1);
    for (int round = 0; round < 40; ++round) {
        PathList paths;
        for (int i = 0; i < 60; ++i) {
            Path p;
            Point at{coord(rng), coord(rng)};
            // Even rounds make paths of up to 400 points, odd rounds of at most 3, single points
            // included.
            const int n = 1 + static_cast<int>(unit(rng) * (round % 2 ? 3 : 400));
            for (int k = 0; k < n; ++k) {
                p.points.push_back(at);
                at = {at.x + step(rng), at.y + step(rng)};
            }
            p.closed = unit(rng) < 0.5;
            paths.push_back(p);
        }
        ViewTransform view;
        view.scale = std::pow(10.0, unit(rng) * 3 - 1.5);
        view.translate_x = coord(rng);
        view.translate_y = coord(rng);
        if (round % 10 == 9) {  // far out: the conversion's own rounding is coarse there
            view.translate_x += 3e13;
            view.translate_y -= 3e13;
            for (Path& p : paths) {
                // Moving the points against the translation brings them back near the probes;
                // without it nothing would be in reach. At 3e13 neighbouring doubles are about
                // 0.004 apart.
                for (Point& q : p.points) q = {q.x - 3e13 / view.scale, q.y - 3e13 / view.scale};
            }
        }
        for (int probe = 0; probe < 200; ++probe) {
            const double sx = std::round(coord(rng)), sy = std::round(coord(rng));
            const double tol = probe % 4 == 0 ? 40 : 6;
            const auto expected = plain_hit_test(paths, view, sx, sy, tol);
            ASSERT_EQ(hit_test(paths, view, sx, sy, tol), expected)
                << "round " << round << " probe " << probe;
            (expected ? picked : missed) = true;
        }
    }
    EXPECT_TRUE(picked);
    EXPECT_TRUE(missed);
}
