#include "cleanup/pass5.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "cleanup/index/endpoint_grid.hpp"
#include "cleanup/join/added_part.hpp"
#include "cleanup/join/chain_crossings.hpp"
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

// n + 1 points on a circle of radius r from angle 0 to `degrees`.
std::vector<Point> arc(double r, double degrees, int n) {
    std::vector<Point> pts;
    for (int k = 0; k <= n; ++k) {
        const double a = degrees * k / n * 3.141592653589793 / 180.0;
        pts.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return pts;
}

// A zig-zag from x0 to x1 that crosses the x axis at every step.
std::vector<Point> zigzag(double x0, double x1, int teeth) {
    std::vector<Point> pts;
    for (int k = 0; k <= teeth; ++k)
        pts.push_back({x0 + (x1 - x0) * k / teeth, k % 2 ? 1.0 : -1.0});
    return pts;
}

}  // namespace

TEST(MergeOpenpath, JoinsAndOrders) {
    struct Case {
        const char* name;
        PathList in;
        double tol;
        PathList expected;
    };
    const Path a = open({{0, 0}, {5, 5}}), b = closed({{50, 50}, {60, 50}, {60, 60}});
    const Path c = open({{100, 0}, {105, 3}});
    const std::vector<Case> cases = {
        {"closed paths move to the front", {a, b, c}, 0.1, {b, a, c}},
        {"the chain's own end is the joint",
         {open({{0, 0}, {10, 0}}), open({{10, 0.05}, {20, 0.05}})},
         0.1,
         {open({{0, 0}, {10, 0}, {20, 0.05}})}},
        {"gap wider than the tolerance",
         {open({{0, 0}, {10, 0}}), open({{10.3, 0}, {20, 0}})},
         0.1,
         {open({{0, 0}, {10, 0}}), open({{10.3, 0}, {20, 0}})}},
        {"a reversed piece and a prepended one",
         {open({{10, 0}, {20, 0}}), open({{30, 0}, {20, 0.1}}), open({{0, 5}, {10, 0.1}})},
         0.5,
         {open({{0, 5}, {10, 0}, {20, 0}, {30, 0}})}},
        {"a chain whose ends meet closes",
         {open({{0, 0}, {10, 0}, {10, 10}}), open({{10, 10}, {0, 10}, {0, 0.2}})},
         0.5,
         {closed({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0.2}})}},
        {"coinciding ends drop the repeated point",
         {open({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}})},
         0.1,
         {closed({{0, 0}, {10, 0}, {10, 10}, {0, 10}})}},
        {"three points P, Q, P keep all three",
         {open({{0, 0}, {5, 0}, {0, 0}})},
         0.1,
         {closed({{0, 0}, {5, 0}, {0, 0}})}},
        {"a one-point path seeds a chain of its own",
         {open({{0, 0}}), open({{0.05, 0}, {3, 0}})},
         0.1,
         {open({{0, 0}, {3, 0}})}},
        {"a path without points joins nothing and stays",
         {open({}), open({{0, 0}, {1, 0}}), open({{1.05, 0}, {2, 1}})},
         0.5,
         {open({}), open({{0, 0}, {1, 0}, {2, 1}})}},
        {"an arc whose ends are close stays open",
         {open(arc(10, 340, 34))},
         4.0,
         {open(arc(10, 340, 34))}},
    };
    for (const Case& cs : cases) {
        PathList paths = cs.in;
        cleanup::merge_openpath(paths, cs.tol);
        EXPECT_EQ(paths, cs.expected) << cs.name;
    }
}

TEST(MergeOpenpath, NearTiesGoToTheStraighterContinuation) {
    // Chain end (10, 0) heading +x; candidates 0.2 and 0.24 away (limit 0.25 at tol 0.5).
    const Path chain = open({{0, 0}, {10, 0}});
    const Path bent = open({{10.2, 0}, {10.2, 10}});       // leaves at 90 degrees
    const Path straight = open({{10, 0.24}, {20, 0.24}});  // continues straight on
    PathList paths = {chain, bent, straight};
    cleanup::merge_openpath(paths, 0.5);
    EXPECT_EQ(paths[0].points.back(), (Point{20, 0.24}));
    // Equal scores: the first found (the lower index in the same cell) wins.
    const Path shorter = open({{10.2, 0}, {15, 0}}), longer = open({{10.2, 0}, {30, 0}});
    for (const auto& [first, second] : {std::pair{shorter, longer}, {longer, shorter}}) {
        paths = {chain, first, second};
        cleanup::merge_openpath(paths, 0.5);
        ASSERT_EQ(paths.size(), 2u);
        EXPECT_EQ(paths[1], second);
    }
}

TEST(MergeOpenpath, ReversedCandidatesAreScoredByTheirChord) {
    // Both near ends are last points. The hooked path's last segment points straight on, but its
    // chord from last to first point turns back, so the plain line wins.
    const Path chain = open({{0, 0}, {10, 0}});
    const Path hooked = open({{0, 3}, {9.9, 3}, {9.9, 0.2}, {10.1, 0.2}});
    const Path line = open({{18, 1}, {10.1, 0.1}});
    PathList paths = {chain, hooked, line};
    cleanup::merge_openpath(paths, 0.5);
    EXPECT_EQ(paths[0].points.back(), (Point{18, 1}));
}

TEST(MergeOpenpath, RefusedPiecesStayAvailable) {
    // Joined at the zig-zag's end (10, -1), the piece would run back along the axis across the
    // zig-zag; segments 8 and 9 at the joint are not tested.
    const Path chain = open(zigzag(0, 10, 10));
    const Path four = open({{10, -1.2}, {10.5, 0}, {3.9, 0}});   // crosses 7, 6, 5, 4
    const Path three = open({{10, -1.2}, {10.5, 0}, {4.9, 0}});  // crosses 7, 6, 5
    PathList paths = {chain, four};
    cleanup::merge_openpath(paths, 0.5);
    EXPECT_EQ(paths, (PathList{chain, four}));
    paths = {chain, three};
    cleanup::merge_openpath(paths, 0.5);
    EXPECT_EQ(paths.size(), 1u);
    // Refused at the end, joined at the start: it crosses only the first two segments (twice
    // each), which are tested from the end but not from the start.
    const Path both_ends = open(
        {{10, -1.2}, {10, -3}, {-1, -3}, {-1, 0}, {1.8, 0}, {1.8, 0.4}, {-0.5, 0.4}, {-0.2, -1.1}});
    paths = {chain, both_ends};
    cleanup::merge_openpath(paths, 0.5);
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_EQ(paths[0].points.front(), (Point{10, -1.2}));
}

TEST(IsCross, CountsCrossingsWithTheOlderChain) {
    const std::vector<Point> chain = zigzag(0, 10, 10);       // 11 points, 10 segments
    const std::vector<Point> at_end = {{10.5, 0}, {3.9, 0}};  // 4 tested crossings
    const std::vector<Point> at_start = {{6.1, 0}, {-0.5, 0}, {-0.5, -1.1}};  // 4 as well
    for (auto is_cross : {&cleanup::is_cross, &reference_b::is_cross}) {
        EXPECT_TRUE(is_cross(chain, at_end, 3));
        EXPECT_FALSE(is_cross(chain, at_end, 4));
        EXPECT_FALSE(is_cross(chain, {{-5, 0}}, 3)) << "a two-point piece gives one point";
        EXPECT_FALSE(is_cross({{0, -1}, {1, 1}, {2, -1}}, {{0, 0}, {2, 0}, {0, 0.5}, {2, 0.5}}, 0))
            << "a chain of three points never refuses";
    }
    for (auto is_cross2 : {&cleanup::is_cross2, &reference_b::is_cross2}) {
        EXPECT_TRUE(is_cross2(chain, at_start, 3));
        EXPECT_FALSE(is_cross2(chain, at_start, 4));
    }
}

namespace {

enum class Merge { fast, indexed, plain };

PathList run_merge(PathList paths, double tol, Merge how) {
    if (how == Merge::plain)
        reference_b::merge_openpath(paths, tol);
    else
        cleanup::detail::merge_openpath(paths, tol, how == Merge::indexed);
    return paths;
}

}  // namespace

// Pass 5 repeats a round at one tolerance until it changes nothing, and each repeat searches only
// from the chains the round before says may still join. Round by round, that must leave exactly
// what rounds searching from every open path leave, also where a later round still joins.
TEST(MergeOpenpath, FocusedRoundsEqualFullRounds) {
    std::mt19937 rng(11);
    int later_joins = 0;
    for (int round = 0; round < 400; ++round) {
        test_b::DrawingShape shape;
        shape.paths = 5 + round % 80;
        shape.max_points = 2 + round % 6;
        shape.extent = round % 2 ? 8 : 30;
        shape.snap = round % 4 == 3 ? 0 : 0.5;
        shape.closed_share = 0.1;
        PathList full = test_b::random_drawing(rng, shape);
        if (round >= 300) full = reference::shifted(full, reference::far_offsets[round % 4]);
        PathList focused = full;
        std::vector<char> focus;
        const double tol = (round % 4 + 1) * 0.5;
        for (int repeat = 0; repeat < 50; ++repeat) {
            const std::size_t paths_before = full.size();
            cleanup::detail::merge_openpath(full, tol, false);
            cleanup::detail::merge_openpath(focused, tol, round % 3 == 0, &focus);
            ASSERT_EQ(focused, full) << "drawing " << round << ", round " << repeat;
            ASSERT_EQ(focus.size(), full.size());
            if (full.size() == paths_before) break;
            later_joins += repeat > 0;
        }
    }
    EXPECT_GT(later_joins, 0) << "no drawing joined anything after its first round";
}

TEST(MergeOpenpath, MatchesPlainLoopsAndKeepsEveryPath) {
    std::mt19937 rng(5);
    // The rounds past 300 run far from the origin.
    for (int round = 0; round < 300 + 120; ++round) {
        test_b::DrawingShape shape;
        shape.paths = 2 + round % 60;
        shape.max_points = 1 + round % 7;
        shape.extent = round % 3 ? 10 : 40;
        shape.snap = round % 4 == 3 ? 0 : 0.5;
        shape.closed_share = 0.15;
        PathList in = test_b::random_drawing(rng, shape);
        if (round >= 300) in = reference::shifted(in, reference::far_offsets[round / 5 % 4]);
        const double tol = (round % 4 + 1) * 0.5;
        const auto merged = [&](Merge how) {
            return reference::outcome_of(in, [&](PathList& p) { p = run_merge(p, tol, how); });
        };
        const reference::Outcome fast = merged(Merge::fast);
        ASSERT_EQ(fast, merged(Merge::plain)) << "round " << round;
        ASSERT_EQ(fast, merged(Merge::indexed)) << "round " << round;
        ASSERT_EQ(fast, merged(Merge::fast)) << "round " << round;
        if (!fast.error.empty()) continue;
        const PathList& out = fast.paths;

        std::size_t n_closed = 0, n_open = 0, pts_in = 0, pts_out = 0;
        std::vector<std::pair<double, double>> all_in, all_out;
        for (const Path& p : in) {
            (p.closed ? n_closed : n_open) += 1;
            pts_in += p.points.size();
            for (const Point& q : p.points) all_in.push_back({q.x, q.y});
        }
        for (std::size_t k = 0; k < out.size(); ++k) {
            ASSERT_FALSE(out[k].points.empty());
            pts_out += out[k].points.size();
            for (const Point& q : out[k].points) all_out.push_back({q.x, q.y});
        }
        // Closed inputs first, unchanged and in order.
        std::size_t c = 0;
        for (const Path& p : in)
            if (p.closed) {
                ASSERT_EQ(out[c++], p);
            }
        // Every point comes from the input; each join drops the joint, each chain at most one
        // closing repeat.
        std::sort(all_in.begin(), all_in.end());
        std::sort(all_out.begin(), all_out.end());
        ASSERT_TRUE(std::includes(all_in.begin(), all_in.end(), all_out.begin(), all_out.end()));
        const std::size_t chains = out.size() - n_closed;
        ASSERT_LE(chains, n_open);
        ASSERT_GE(pts_in - pts_out, n_open - chains);
        ASSERT_LE(pts_in - pts_out, n_open);
    }
}

TEST(Pass5, EndToEndCases) {
    struct Case {
        const char* name;
        PathList in, expected;
    };
    const std::vector<Case> cases = {
        {"empty stays empty", {}, {}},
        {"joined at the second stage after an empty first",
         {open({{0, 0}, {10, 0}}), open({{10.3, 0}, {20, 0}})},
         {open({{0, 0}, {10, 0}, {20, 0}})}},
        {"0.8 apart stays apart when nothing joins at 0.5",
         {open({{0, 0}, {10, 0}}), open({{10.8, 0}, {20, 0}})},
         {open({{0, 0}, {10, 0}}), open({{10.8, 0}, {20, 0}})}},
        {"0.8 apart joins once something joined at 0.5",
         {open({{0, 0}, {10, 0}}), open({{10.8, 0}, {20, 0}}), open({{0, 50}, {10, 50}}),
          open({{10.3, 50}, {20, 50}})},
         {open({{0, 0}, {10, 0}, {20, 0}}), open({{0, 50}, {10, 50}, {20, 50}})}},
        {"ends 1.5 apart close in the sweep",
         {open({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 1.5}})},
         {closed({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 1.5}})}},
        {"an arc with close ends stays open", {open(arc(10, 354, 59))}, {open(arc(10, 354, 59))}},
    };
    for (const Case& c : cases) {
        PathList paths = c.in;
        cleanup::pass5(paths);
        EXPECT_EQ(paths, c.expected) << c.name;
    }
}

TEST(Pass5, MatchesPlainLoopsOnRandomDrawings) {
    std::mt19937 rng(9);
    // The rounds past 150 run far from the origin.
    for (int round = 0; round < 150 + 60; ++round) {
        test_b::DrawingShape shape;
        shape.paths = 2 + round % 50;
        shape.max_points = 2 + round % 9;
        shape.extent = 15;
        shape.snap = round % 3 ? 0.25 : 0;
        shape.spike_share = round % 5 == 0 ? 0.1 : 0;
        PathList in = test_b::random_drawing(rng, shape);
        if (round >= 150) in = reference::shifted(in, reference::far_offsets[round / 5 % 4]);
        const auto fast = reference::outcome_of(in, [](PathList& p) { cleanup::pass5(p); });
        ASSERT_EQ(fast, reference::outcome_of(in, [](PathList& p) { reference_b::pass5(p); }))
            << "round " << round;
        for (const Path& p : fast.paths) ASSERT_FALSE(p.points.empty());
    }
}

TEST(ChainCrossings, IndexedCountsMatchThePlainTest) {
    // Long nearly collinear runs with large coordinates make the computed crossings of nearly
    // parallel segments depend on rounding; the index must count exactly what the loop counts.
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> u(0, 1);
    for (int round = 0; round < 60; ++round) {
        const bool slanted = round % 2 == 0;
        auto point = [&](double s) {
            const double jitter = round % 3 == 0 ? (u(rng) - 0.5) * 1e-9 : (u(rng) - 0.5) * 20;
            return slanted ? Point{1000 + s * 0.6, 3000 + s * 0.8 + jitter}
                           : Point{s * 30, (u(rng) - 0.5) * 40};
        };
        std::vector<Point> seed;
        for (int k = 0; k < 4; ++k) seed.push_back(point(u(rng) * 2000));
        cleanup::detail::Chain chain(seed);
        cleanup::detail::ChainCrossings index({5000, 5000, {0, 0}});
        for (int step = 0; step < 40; ++step) {
            std::vector<Point> piece;
            const int len = 1 + static_cast<int>(u(rng) * 6);
            for (int k = 0; k < len; ++k) piece.push_back(point(u(rng) * 2000));
            const bool prepend = u(rng) < 0.4;
            const std::size_t segs = chain.size() - 1, skip = std::min<std::size_t>(2, segs);
            const std::size_t begin = prepend ? skip : 0, end = prepend ? segs : segs - skip;
            const cleanup::detail::AddedPart add{piece.data(), piece.size(),
                                                 prepend ? chain.front() : chain.back(), prepend};
            for (int max_cross = 0; max_cross < 6; ++max_cross) {
                const bool plain = cleanup::detail::crossings_exceed(
                    [&](std::size_t k) { return chain[k]; }, begin, end, add, max_cross);
                ASSERT_EQ(index.exceed(chain, begin, end, add, max_cross), plain)
                    << "round " << round << " step " << step;
            }
            if (prepend)
                chain.prepend(piece);
            else
                chain.append(piece);
        }
    }
}

TEST(FindNearest, ChoosesByDistanceThenDirection) {
    // Ends around the target (10, 0), tol 0.5 (near limit: nearest + 0.05).
    const std::vector<std::vector<Point>> open_paths = {
        {{10.34, 0}, {20, 0}},    // 0: 0.34 away, leaves straight on (+x)
        {{5, 5}, {10, 0.28}},     // 1: last point 0.28 away; chord back towards (5, 5)
        {{10, -0.29}, {10, -9}},  // 2: 0.29 away, leaves downwards
        {{10}},                   // 3: one point: never a candidate
        {{30, 30}, {31, 31}},     // 4: far away
    };
    struct Case {
        const char* name;
        std::optional<Point> dir;
        std::vector<char> used;
        std::optional<std::size_t> index;
        bool reversed;
    };
    const std::vector<Case> cases = {
        {"no direction: the nearest", std::nullopt, {0, 0, 0, 0, 0}, 1, true},
        {"tiny direction: the nearest", Point{1e-13, 0}, {0, 0, 0, 0, 0}, 1, true},
        {"heading +x: 0.34 is outside the near set", Point{1, 0}, {0, 0, 0, 0, 0}, 2, false},
        {"heading -y among the near ones", Point{0, -1}, {0, 0, 0, 0, 0}, 2, false},
        {"used paths are passed over", Point{1, 0}, {0, 1, 1, 0, 0}, 0, false},
        {"nothing near", Point{1, 0}, {1, 1, 1, 0, 0}, std::nullopt, false},
    };
    std::vector<const std::vector<Point>*> ptrs;
    for (const auto& p : open_paths) ptrs.push_back(&p);
    constexpr std::size_t searching_chain = 9;
    for (const Case& c : cases) {
        cleanup::detail::EndpointGrid grid(ptrs, 0.5);
        for (std::size_t j = 0; j < c.used.size(); ++j)
            if (c.used[j]) grid.take(j, j);
        const auto got = grid.find_nearest({10, 0}, c.dir, searching_chain);
        EXPECT_EQ(got.index, c.index) << c.name;
        if (c.index) {
            EXPECT_EQ(got.reversed, c.reversed) << c.name;
        }
    }
    // A path set aside is not found until it is put back.
    cleanup::detail::EndpointGrid grid(ptrs, 0.5);
    grid.set_aside(1);
    EXPECT_EQ(grid.find_nearest({10, 0}, std::nullopt, searching_chain).index, 2u);
    grid.put_back(1);
    EXPECT_EQ(grid.find_nearest({10, 0}, std::nullopt, searching_chain).index, 1u);
    // A search that finds nothing names the other chains it met within tol, not its own chain's
    // paths, nor paths set aside, nor taken paths farther away.
    for (std::size_t j = 0; j < 3; ++j) grid.take(j, j == 0 ? searching_chain : 5);
    grid.take(4, 6);
    EXPECT_FALSE(grid.find_nearest({10, 0}, Point{1, 0}, searching_chain).index);
    const auto& met = grid.chains_met();
    EXPECT_EQ(std::set<std::size_t>(met.begin(), met.end()), std::set<std::size_t>{5});
    grid.set_aside(1);
    grid.set_aside(2);
    EXPECT_FALSE(grid.find_nearest({10, 0}, Point{1, 0}, searching_chain).index);
    EXPECT_TRUE(grid.chains_met().empty());
}

TEST(EndpointGrid, EqualDistancesGoToThePathTheNeighbourWalkMeetsFirst) {
    // Cells are 2 wide (tol 1). Around (1.5, 1.5) only cells to the right and above can hold an
    // end within tol, yet the walk over the nine neighbouring cells meets path 1 first: its far
    // end lies in the cell below left. With no direction, the first of two equally near ends
    // met wins.
    const std::vector<Point> a{{1.5, 1.0}, {1.5, 10.0}};   // near end in the centre cell
    const std::vector<Point> b{{1.5, 2.0}, {-0.5, -0.5}};  // near end above, far end below left
    cleanup::detail::EndpointGrid grid({&a, &b}, 1.0);
    const auto got = grid.find_nearest({1.5, 1.5}, std::nullopt, 2);
    EXPECT_EQ(got.index, 1u);
    EXPECT_FALSE(got.reversed);
}

TEST(MergeOpenpath, MatchesPlainLoopsOnLongChainsWithIntruders) {
    // A spiral cut into pieces with small gaps, reversed and shuffled, and straight intruders
    // that start at piece ends and cut across many turns: joining rebuilds chains of thousands
    // of segments and refuses the intruders there; the chain index must agree with plain loops.
    for (std::uint32_t seed : {1u, 2u}) {
        std::mt19937 rng(seed);
        std::uniform_real_distribution<double> u(0, 1);
        std::vector<Point> spiral;
        for (double th = 0; spiral.size() < 9000; th += 1.0 / (1 + th * 0.3)) {
            const double r = 1 + 0.3 * th;
            spiral.push_back({r * std::cos(th), r * std::sin(th)});
        }
        PathList pieces;
        for (std::size_t at = 0; at + 1 < spiral.size();) {
            const std::size_t len = 2 + static_cast<std::size_t>(u(rng) * 40);
            std::vector<Point> piece(
                spiral.begin() + static_cast<std::ptrdiff_t>(at),
                spiral.begin() + static_cast<std::ptrdiff_t>(std::min(spiral.size(), at + len)));
            piece.front().x += 0.04;
            if (u(rng) < 0.5) std::reverse(piece.begin(), piece.end());
            pieces.push_back({std::move(piece), false});
            at += len - 1;
        }
        const std::size_t n = pieces.size();
        for (int k = 0; k < 40; ++k) {
            const Point from = pieces[static_cast<std::size_t>(u(rng) * n)].points.back();
            const double a = u(rng) * 6.283185307179586;
            pieces.push_back({{from,
                               {from.x + 300 * std::cos(a), from.y + 300 * std::sin(a)},
                               {from.x + 2, from.y - 3}},
                              false});
        }
        std::shuffle(pieces.begin(), pieces.end(), rng);
        for (double tol : {0.1, 0.5}) {
            PathList plain = pieces;
            reference_b::merge_openpath(plain, tol);
            for (bool always_index : {false, true}) {
                PathList fast = pieces;
                cleanup::detail::merge_openpath(fast, tol, always_index);
                ASSERT_EQ(fast, plain) << "seed " << seed << " tol " << tol;
            }
        }
    }
}
