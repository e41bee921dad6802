#include <gtest/gtest.h>

#include <cmath>

#include "cleanup/check_selfintersection.hpp"
#include "cleanup/search/self_crossing.hpp"
#include "far_from_origin.hpp"
#include "random_drawing_b.hpp"
#include "reference_b.hpp"

// GCC 12 warns falsely about vectors inside braced tables of cases.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

using namespace dxfclean;

namespace {

Path open(std::vector<Point> pts) {
    return {std::move(pts), false};
}
Path closed(std::vector<Point> pts) {
    return {std::move(pts), true};
}

}  // namespace

TEST(CheckSelfintersection, EdgeCases) {
    struct Case {
        const char* name;
        PathList in, expected;
    };
    const Path touching = closed({{0, 0}, {2, 0}, {1, 1}, {2, 2}, {0, 2}, {1, 1}});
    const Path collinear = open({{0, 0}, {10, 0}, {10, 1}, {5, 1}, {5, 0}, {2, 0}});
    const Path short_path = closed({{0, 0}, {2, 2}, {2, 0}});
    const std::vector<Case> cases = {
        {"bow-tie",
         {closed({{0, 0}, {2, 2}, {2, 0}, {0, 2}})},
         {closed({{1, 1}, {2, 2}, {2, 0}}), closed({{1, 1}, {0, 2}, {0, 0}})}},
        {"open path: middle loop, then both parts",
         {open({{0, 0}, {4, 0}, {4, 2}, {2, 2}, {2, -2}})},
         {closed({{2, 0}, {4, 0}, {4, 2}, {2, 2}}), open({{0, 0}, {2, 0}}),
          open({{2, 0}, {2, -2}})}},
        {"crossing with the closing segment; loop A keeps the last point",
         {closed({{0, 0}, {2, 2}, {2, -2}, {4, 0}})},
         {closed({{2, 0}, {2, -2}, {4, 0}}), closed({{2, 0}, {0, 0}, {2, 2}})}},
        {"touching at a vertex", {touching}, {touching}},
        {"collinear overlap", {collinear}, {collinear}},
        {"fewer than four points", {short_path}, {short_path}},
        {"pieces keep the place of their path",
         {short_path, closed({{0, 0}, {2, 2}, {2, 0}, {0, 2}}), short_path},
         {short_path, closed({{1, 1}, {2, 2}, {2, 0}}), closed({{1, 1}, {0, 2}, {0, 0}}),
          short_path}},
    };
    for (const Case& c : cases) {
        PathList paths = c.in;
        cleanup::check_selfintersection(paths);
        EXPECT_EQ(paths, c.expected) << c.name;
    }
}

TEST(CheckSelfintersection, PartEndingNearItsStartClosesWithTwoPoints) {
    // Crossing at (0, -0.005), within 0.01 of the first point: part A closes with 2 points.
    PathList paths = {open({{0, 0}, {2, 2}, {-2, -2.01}, {0, -3}, {0, 3}})};
    cleanup::check_selfintersection(paths);
    ASSERT_EQ(paths.size(), 3u);
    EXPECT_EQ(paths[1], closed({{0, 0}, {2, 2}}));
    EXPECT_TRUE(paths[0].closed);
    EXPECT_FALSE(paths[2].closed);
}

TEST(CheckSelfintersection, MatchesPlainWalkOnRandomDrawings) {
    std::mt19937 rng(13);
    // The rounds past 200 run far from the origin.
    for (int round = 0; round < 200 + 80; ++round) {
        test_b::DrawingShape shape;
        shape.paths = 1 + round % 12;
        shape.max_points = 4 + round % 40;
        shape.extent = round % 2 ? 10 : 60;
        shape.snap = round % 3 ? 0 : 0.5;
        shape.closed_share = 0.5;
        PathList in = test_b::random_drawing(rng, shape);
        if (round >= 200) in = reference::shifted(in, reference::far_offsets[round / 5 % 4]);
        ASSERT_EQ(
            reference::outcome_of(in, [](PathList& p) { cleanup::check_selfintersection(p); }),
            reference::outcome_of(in, [](PathList& p) { reference_b::check_selfintersection(p); }))
            << "round " << round;
    }
}

TEST(CheckSelfintersection, SparseSearchFindsTheWalksCrossing) {
    // Mixed lengths, long diagonals and nearly collinear runs with large coordinates.
    std::mt19937 rng(17);
    std::uniform_real_distribution<double> u(0, 1);
    int found = 0;
    for (int round = 0; round < 400; ++round) {
        std::vector<Point> pts;
        const int n = 4 + round % 60;
        double x = 0, y = 0;
        for (int k = 0; k < n; ++k) {
            pts.push_back({x, y});
            const double r = u(rng);
            if (round % 4 == 3) {  // along one slanted line, far from the origin
                const double s = u(rng) * 3000;
                pts.back() = {1e4 + s * 0.6, 2e4 + s * 0.8 + (u(rng) - 0.5) * 1e-9};
            } else if (r < 0.2) {
                x += (u(rng) - 0.5) * 200, y += (u(rng) - 0.5) * 200;
            } else {
                x += (u(rng) - 0.5) * 2, y += (u(rng) - 0.5) * 2;
            }
        }
        const cleanup::detail::PathSegments segs{pts, round % 2 == 0};
        cleanup::detail::SelfCrossingFinder finder;
        ASSERT_TRUE(finder.make_grid(segs));
        const auto walk = finder.by_walk(segs);
        const auto sparse = finder.by_geometry(segs);
        ASSERT_EQ(walk.has_value(), sparse.has_value()) << "round " << round;
        if (!walk) continue;
        ++found;
        EXPECT_EQ(walk->a, sparse->a) << "round " << round;
        EXPECT_EQ(walk->b, sparse->b) << "round " << round;
        EXPECT_EQ(walk->t, sparse->t) << "round " << round;
    }
    EXPECT_GT(found, 100);
}
