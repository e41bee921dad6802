#include "cleanup/pass1.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "far_from_origin.hpp"
#include "reference_drawings.hpp"
#include "reference_passes.hpp"

using namespace dxfclean;

namespace {

// A drawing 1000 wide (tol 0.1): the far path only sets the tolerance.
PathList with_frame(std::vector<Point> pts, bool closed = false) {
    return {Path{std::move(pts), closed}, Path{{{0, -500}, {1000, -500}}, false}};
}

}  // namespace

TEST(Pass1, RemovesReversalPoints) {
    struct Case {
        std::vector<Point> in, out;
    };
    const Case cases[] = {
        {{{0, 0}, {10, 0}, {0, 0}}, {{0, 0}}},
        {{{0, 0}, {10, 0}, {4, 0}, {4, 5}}, {{0, 0}, {4, 0}, {4, 5}}},
        {{{0, 0}, {10, 0}, {-5, 0}}, {{0, 0}, {-5, 0}}},
        {{{0, 0}, {10, 0}, {-15, 0}}, {{0, 0}, {10, 0}, {-15, 0}}},
        {{{0, 0}, {10, 0}, {-0.05, 0}}, {{0, 0}}},  // C within tol of A goes too
        {{{0, 0}, {10, 0}, {0, 0.1}, {0, 5}}, {{0, 0}, {0, 0.1}, {0, 5}}},  // |C - A| = tol stays
        {{{0, 0}, {10, 0}, {10, 0}, {0, 0}}, {{0, 0}, {10, 0}, {10, 0}, {0, 0}}},  // zero leg
        {{{0, 0}, {5, 0}}, {{0, 0}, {5, 0}}},
        {{{3, 3}}, {{3, 3}}},
        // zig-zag consumed step by step within one scan
        {{{0, 0}, {10, 0}, {2, 0}, {8, 0}, {3, 0}, {3, 4}}, {{0, 0}, {2, 0}, {3, 0}, {3, 4}}},
        // a removal exposes a reversal that the next scan finds
        {{{0, 0}, {5, 0}, {10, 0}, {4, 0}, {4, 3}}, {{0, 0}, {4, 0}, {4, 3}}},
        // out along a line and back over the same points: one spike per scan
        {{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {2, 0}, {1, 0}, {0, 0}}, {{0, 0}}},
    };
    for (const Case& c : cases) {
        PathList paths = with_frame(c.in);
        cleanup::pass1(paths);
        EXPECT_EQ(paths[0].points, c.out);
        EXPECT_EQ(paths.size(), 2u);
    }
}

TEST(Pass1, TurnOfExactlyTheThresholdStays) {
    const double s = std::sqrt(1 - 0.98 * 0.98);
    const Point a{0, 0}, b{4, 0}, c{4 - 0.98 * 2, s * 2};
    const double cosine = ((b.x - a.x) * (c.x - b.x) + (b.y - a.y) * (c.y - b.y)) /
                          (std::hypot(b.x - a.x, b.y - a.y) * std::hypot(c.x - b.x, c.y - b.y));
    ASSERT_EQ(cosine, -0.98);
    PathList at_threshold = with_frame({a, b, c});
    cleanup::pass1(at_threshold);
    EXPECT_EQ(at_threshold[0].points, (std::vector<Point>{a, b, c}));
    PathList sharper = with_frame({a, b, {2.01, 0.1}});
    cleanup::pass1(sharper);
    EXPECT_EQ(sharper[0].points, (std::vector<Point>{a, {2.01, 0.1}}));
}

TEST(Pass1, ClosedPathsScanLikeOpenOnes) {
    // Spike tip at the first point: the closing segment plays no part, the spike stays.
    PathList tip_first = with_frame({{10, 0}, {0, 0}, {0, 5}, {0, 0}}, true);
    cleanup::pass1(tip_first);
    EXPECT_EQ(tip_first[0].points, (std::vector<Point>{{10, 0}, {0, 0}}));
    EXPECT_TRUE(tip_first[0].closed);
    PathList inner = with_frame({{0, 0}, {10, 0}, {0, 0.5}, {0, 10}}, true);
    cleanup::pass1(inner);
    EXPECT_EQ(inner[0].points, (std::vector<Point>{{0, 0}, {0, 0.5}, {0, 10}}));
    EXPECT_TRUE(inner[0].closed);
}

TEST(Pass1, LongBackAndForthStaysLinear) {
    // Points out and back along one line: every scan removes one spike.
    std::vector<Point> pts;
    const int half = 50000;
    for (int k = 0; k <= half; ++k) pts.push_back({double(k), 0});
    for (int k = half - 1; k >= 0; --k) pts.push_back({double(k), 0});
    PathList paths{Path{pts, false}};
    cleanup::pass1(paths);
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_EQ(paths[0].points, (std::vector<Point>{{0, 0}}));
}

TEST(Pass1, MatchesRepeatedFullScans) {
    for (std::uint64_t seed = 1; seed <= 300; ++seed) {
        PathList fast = reference::random_drawing(seed), slow = fast;
        cleanup::pass1(fast);
        reference::pass1(slow);
        ASSERT_EQ(fast, slow) << "seed " << seed;
        for (const Path& p : fast) ASSERT_FALSE(p.points.empty());
    }
    reference::expect_same_far_from_origin([](PathList& p) { cleanup::pass1(p); },
                                           [](PathList& p) { reference::pass1(p); });
}
