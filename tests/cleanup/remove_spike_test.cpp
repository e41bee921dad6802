/*
 * Checks in three ways the pass that cuts sharp folds out of paths. Hand-made paths pin exactly
 * which points survive, two angles pin the ten-degree limit, and random drawings go through both
 * the pass and a plain reference version, whose results must be equal. The pass edits its list in
 * place, so every call gets a freshly built list that is compared afterwards.
 */
#include "cleanup/remove_spike.hpp"

#include <gtest/gtest.h>

// GCC 12 warns falsely about vectors inside braced tables of cases.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include <cmath>

#include "far_from_origin.hpp"
#include "random_drawing_b.hpp"
#include "reference_b.hpp"

using namespace dxfclean;

namespace {

// A vertex at the origin whose neighbours enclose `deg` degrees.
std::vector<Point> fold(double deg) {
    const double r = deg * 3.141592653589793 / 180.0;
    // Only the origin folds sharply: the corner at (10, 0) is about 18 degrees wide, so a lost
    // point can only come from the angle under test.
    return {{-5, 5}, {10, 0}, {0, 0}, {10 * std::cos(r), 10 * std::sin(r)}, {9.5, 3}};
}

}  // namespace

TEST(RemoveSpike, EdgeCases) {
    struct Case {
        const char* name;
        Path in;
        std::vector<Point> expected;
    };
    // The corner at (10, 0) is about 3 degrees, far below the limit, so only the point count
    // protects it.
    const std::vector<Point> tri = {{0, 0}, {10, 0}, {0, 0.5}};
    // Expected points are all input points in their old order; a cut adds none. In the backward
    // case (10, 0) and the tip (20, 0) both go, joining (2, 0) to (2, 0.3).
    const std::vector<Case> cases = {
        {"three points never change, open", {tri, false}, tri},
        {"three points never change, closed", {tri, true}, tri},
        {"forward return right after the tip",
         {{{0, 0}, {10, 0}, {0.1, 0.5}, {0, 10}}, false},
         {{0, 0}, {0.1, 0.5}, {0, 10}}},
        {"backward return before the base",
         {{{0, 0}, {2, 0}, {10, 0}, {20, 0}, {2, 0.3}, {2, 10}}, false},
         {{0, 0}, {2, 0}, {2, 0.3}, {2, 10}}},
        {"spike at the second point cut forward",
         {{{10, 0}, {0, 0}, {10, 0.5}, {20, 7}}, false},
         {{10, 0}, {10, 0.5}, {20, 7}}},
        {"spike at the second point has nothing to look back to",
         {{{10, 0}, {0, 0}, {20, 1}, {30, 10}}, false},
         {{10, 0}, {0, 0}, {20, 1}, {30, 10}}},
        {"closed vertex 0 has the last point before it",
         {{{10, 0}, {0, 0.5}, {0, 10}, {-3, 10}, {-3, 0}, {0, -0.5}}, true},
         {{0, 0.5}, {0, 10}, {-3, 10}, {-3, 0}, {0, -0.5}}},
        {"cut wrapping past the end restarts at the lowest remaining index",
         {{{5, 0.3}, {0, 0.3}, {0, 10}, {-3, 10}, {0, -0.3}, {10, 0}}, true},
         {{0, 0.3}, {0, 10}, {-3, 10}, {0, -0.3}}},
        {"zero-length neighbour segment",
         {{{0, 0}, {10, 0}, {10, 0}, {0.1, 0.5}, {0, 9}}, false},
         {{0, 0}, {10, 0}, {10, 0}, {0.1, 0.5}, {0, 9}}},
        {"cut that would leave two points is not made",
         {{{0, 0}, {10, 0}, {5, 0.2}, {0.1, 0.3}}, true},
         {{0, 0}, {10, 0}, {5, 0.2}, {0.1, 0.3}}},
    };
    for (const Case& c : cases) {
        PathList paths = {c.in};
        cleanup::remove_spike(paths);
        ASSERT_EQ(paths.size(), 1u);
        EXPECT_EQ(paths[0].points, c.expected) << c.name;
        EXPECT_EQ(paths[0].closed, c.in.closed) << c.name;
    }
}

TEST(RemoveSpike, OnlyFoldsBelowTenDegreesAreSpikes) {
    for (const auto& [deg, cut] : {std::pair{10.000001, false}, {9.99, true}}) {
        PathList paths = {{fold(deg), false}};
        cleanup::remove_spike(paths);
        // fold() gives five points, so fewer means a cut was made.
        EXPECT_EQ(paths[0].points.size() < 5, cut) << deg;
    }
}

TEST(RemoveSpike, MatchesPlainSweepsOnRandomPaths) {
    std::mt19937 rng(11);
    // The rounds past 400 run far from the origin.
    for (int round = 0; round < 400 + 80; ++round) {
        test_b::DrawingShape shape;
        shape.paths = 3;
        // Long paths exercise the local re-check after a cut.
        shape.max_points = round % 4 == 0 ? 400 : 12;
        // Long rounds are even, so they are snapped too.
        shape.snap = round % 2 ? 0 : 0.5;
        shape.spike_share = 0.05 + (round % 5) * 0.1;
        shape.closed_share = 0.5;
        PathList fast = test_b::random_drawing(rng, shape);
        // The offset changes every five rounds, so each one meets all five spike shares.
        if (round >= 400) fast = reference::shifted(fast, reference::far_offsets[round / 5 % 4]);
        // Copied after the shift, so both versions start from identical coordinates.
        PathList plain = fast;
        cleanup::remove_spike(fast);
        reference_b::remove_spike(plain);
        ASSERT_EQ(fast, plain) << "round " << round;
    }
}
