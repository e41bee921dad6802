#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <tuple>

#include "cleanup/check_selfintersection.hpp"
#include "cleanup/search/self_crossing.hpp"
#include "common/error.hpp"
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
    // Mixed lengths, long diagonals, stray segments hundreds of cells long and nearly collinear
    // runs with large coordinates; each searched with the usual budget and with the smallest one,
    // which files every segment longer than a few cells at a coarser level.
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
            } else if (round % 4 == 2 && r < 0.05) {  // a stray far out along an axis and back
                const double far = (u(rng) - 0.5) * 4000;
                pts.push_back(r < 0.025 ? Point{x + far, y} : Point{x, y + far});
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
        if (walk) ++found;
        for (const std::optional<double> budget : {std::optional<double>{}, std::optional(0.0)}) {
            const auto sparse = finder.by_geometry(segs, budget);
            ASSERT_EQ(walk.has_value(), sparse.has_value()) << "round " << round;
            if (!walk) continue;
            EXPECT_EQ(walk->a, sparse->a) << "round " << round;
            EXPECT_EQ(walk->b, sparse->b) << "round " << round;
            EXPECT_EQ(walk->t, sparse->t) << "round " << round;
        }
    }
    EXPECT_GT(found, 100);
}

namespace {

// A staircase of 1000 unit segments, then a jump far out and a stray segment of length `len`
// back through the staircase, crossing it in the middle of segment 500 at (250.5, 250).
std::vector<Point> staircase_with_stray(double len) {
    std::vector<Point> pts{{0, 0}};
    for (int k = 0; k < 500; ++k) {
        pts.push_back({k + 1.0, double(k)});
        pts.push_back({k + 1.0, k + 1.0});
    }
    const double dx = -350 / std::hypot(350.0, 150.0), dy = 150 / std::hypot(350.0, 150.0);
    pts.push_back({250.5 - dx * len / 2, 250 - dy * len / 2});
    pts.push_back({250.5 + dx * len / 2, 250 + dy * len / 2});
    return pts;
}

}  // namespace

TEST(CheckSelfintersection, StraySegmentCostsNoMoreThanTheDrawing) {
    // The walk can still be afforded for a short stray: both searches agree.
    {
        const std::vector<Point> pts = staircase_with_stray(2000);
        const cleanup::detail::PathSegments segs{pts, false};
        cleanup::detail::SelfCrossingFinder finder;
        ASSERT_TRUE(finder.make_grid(segs));
        const auto walk = finder.by_walk(segs), sparse = finder.by_geometry(segs);
        ASSERT_TRUE(walk && sparse);
        EXPECT_EQ(std::tie(walk->a, walk->b, walk->t), std::tie(sparse->a, sparse->b, sparse->t));
    }
    // Filing the stray under every cell along its course would take ~len / 2 cells: billions.
    for (const double len : {1e8, 1e12, 1e15}) {
        const std::vector<Point> pts = staircase_with_stray(len);
        const cleanup::detail::PathSegments segs{pts, false};
        cleanup::detail::SelfCrossingFinder finder;
        ASSERT_TRUE(finder.make_grid(segs));
        cleanup::detail::CoursePairWork work;
        const auto c = finder.by_geometry(segs, {}, &work);
        ASSERT_TRUE(c) << len;
        EXPECT_EQ(c->a, 500u) << len;
        EXPECT_EQ(c->b, 1001u) << len;
        EXPECT_NEAR(c->t, 0.5, 0.1) << len;  // far ends rounded to ~0.1 at 1e15
        EXPECT_LT(work.filed + work.probes, 200'000u) << len;

        PathList paths{{pts, false}};
        cleanup::check_selfintersection(paths);
        ASSERT_EQ(paths.size(), 3u) << len;
        EXPECT_EQ(paths[0].points.size(), 502u) << len;  // the crossing, points 501 to 1001
        EXPECT_EQ(paths[1].points.size(), 502u) << len;  // points 0 to 500, the crossing
        EXPECT_EQ(paths[2].points.size(), 2u) << len;    // the crossing, the stray's far end
    }
}

// Near-circles on top of each other cross everywhere: past its bound of work the splitting stops
// with its own error instead of running for minutes, and leaves the drawing of the last completed
// iteration; within the bound the same path is split as before.
TEST(CheckSelfintersection, StopsPastItsBoundOfWork) {
    std::vector<Point> pts;
    for (int circle = 0; circle < 12; ++circle)
        for (int k = 0; k < 36; ++k)
            pts.push_back({0.01 * circle + 100 * std::cos(k * M_PI / 18),
                           100 * std::sin(k * M_PI / 18)});
    const PathList drawing{{pts, true}};
    PathList bounded = drawing;
    try {
        cleanup::check_selfintersection(bounded, 5);
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_TRUE(std::string(e.what()).starts_with("too many self-crossings to split: 6 "))
            << e.what();
    }
    EXPECT_EQ(bounded, drawing);
    PathList unbounded = drawing;
    EXPECT_GT(cleanup::check_selfintersection(unbounded), 0u);
}
