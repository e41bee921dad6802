/*
 * Checks the removal of duplicate paths from the bottom up. Hand-worked values first pin the
 * cumulative lengths and the points sampled from them, then tables of input and expected output
 * pin which path of a duplicate pair survives and where the gates close. The last test swaps
 * hand-written results for a plain reference run on the same input. cleanup::remove_dup takes its
 * tolerance from the caller while cleanup::pass2 works one out from the drawing, so the table that
 * needs an exact tolerance calls the former. Both change the list in place.
 */
#include "cleanup/pass2.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "cleanup/index/duplicate_index.hpp"
#include "far_from_origin.hpp"
#include "model/bbox.hpp"
#include "reference_drawings.hpp"
#include "reference_passes.hpp"

using namespace dxfclean;

namespace {

Path open(std::vector<Point> pts) {
    return {std::move(pts), false};
}
Path closed(std::vector<Point> pts) {
    return {std::move(pts), true};
}

}  // namespace

TEST(Pass2, CumulativeLengthsAndSamples) {
    const std::vector<Point> pts{{0, 0}, {3, 4}, {3, 4}, {3, 0}};
    const std::vector<double> cum = cleanup::cumul(pts);
    EXPECT_EQ(cum, (std::vector<double>{0, 5, 5, 9}));
    struct Case {
        double t;
        Point expected;
    };
    // Sample 0.5 lies at length 4.5 of 9, which is 0.9 of the first segment of length 5, hence
    // (2.7, 3.6). The division rounds, so coordinates are compared to within 1e-12.
    const Case cases[] = {
        {0.0, {0, 0}},       {0.5, {2.7, 3.6}},
        {5.0 / 9.0, {3, 4}},  // reaches the end of the first segment before the zero-length one
        {1.0, {3, 0}},       {2.0, {3, 0}},  // beyond the end: the last point
    };
    for (const Case& c : cases) {
        const Point p = cleanup::sample_at(pts, cum, 9, c.t);
        EXPECT_NEAR(p.x, c.expected.x, 1e-12) << c.t;
        EXPECT_NEAR(p.y, c.expected.y, 1e-12) << c.t;
    }
    // A total length of 0 leaves nothing to divide by, so the shared point itself must come back,
    // exactly.
    EXPECT_EQ(cleanup::sample_at({{1, 2}, {1, 2}}, std::vector<double>{0, 0}, 0, 0.7), (Point{1, 2}));
    EXPECT_EQ(cleanup::cumul({}), std::vector<double>{});
    // The summaries' shared buffer holds each path's own cumulative lengths.
    const PathList paths{open(pts), open({}), open({{1, 1}, {4, 5}})};
    // The empty path in the middle owns no lengths; the path after it shows that its range still
    // begins in the right place.
    const cleanup::PathSummaries sums = cleanup::summarize(paths);
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const auto& cum_i = sums.of_path[i].cum;
        EXPECT_EQ(std::vector<double>(cum_i.begin(), cum_i.end()), cleanup::cumul(paths[i].points));
    }
}

TEST(Pass2, KeepsTheRicherOfTwoDuplicates) {
    // Every drawing is about 10 units wide: tol 0.001, centroid gate 0.02, length gate 0.01.
    const Path line = open({{0, 0}, {10, 0}});
    const Path five = open({{0, 0}, {2.5, 0}, {5, 0}, {7.5, 0}, {10, 0}});
    const Path skewed = open({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {10, 0}});
    const Path a4 = open({{0, 1}, {2.5, 1}, {7.5, 1}, {10, 1}});
    const Path b3 = open({{0, 1}, {5, 1}, {10, 1}});
    const Path c6 = open({{0, 1}, {1, 1}, {3, 1}, {7, 1}, {9, 1}, {10, 1}});
    const Path square = closed({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    const Path square_shifted = closed({{10, 0}, {10, 10}, {0, 10}, {0, 0}});
    const Path sub = open({{0, 0}, {9, 0}});
    struct Case {
        PathList in, out;
    };
    // More points win wherever the path stands: a4, b3 and c6 share the centroid (5, 1) and length
    // 10, and c6 stays with six points against four and three. At equal counts the first stays,
    // open or closed. The shifted square has the same centroid but starts at another corner, so
    // its samples do not meet.
    const Case cases[] = {
        {{line, line}, {line}},
        {{line, open({{10, 0}, {0, 0}})}, {line}},
        {{line, five}, {five}},
        {{five, line}, {five}},
        {{line, skewed}, {line, skewed}},  // same course, centroids 1.8 apart
        {{open(square.points), square}, {open(square.points)}},
        {{square, open(square.points)}, {square}},
        {{square, square_shifted}, {square, square_shifted}},
        {{a4, b3, c6}, {c6}},
        {{open({{0, 0}}), open({{0, 0.0005}}), line}, {open({{0, 0}}), line}},
        {{line, sub}, {line, sub}},
    };
    for (const Case& c : cases) {
        PathList paths = c.in;
        cleanup::pass2(paths);
        EXPECT_EQ(paths, c.out);
    }
    PathList empty;
    cleanup::pass2(empty);
    EXPECT_TRUE(empty.empty());
}

TEST(Pass2, GatesAreInclusive) {
    // tol 0.5: the centroids of these two lines lie exactly 20 tol apart (50 and 60), their
    // lengths are equal and every sample coincides.
    const double tol = 0.5;
    const Path a = open({{0, 0}, {100, 0}});
    struct Case {
        PathList in, out;
    };
    // The middle vertex moves the centroid: (0 + 80 + 100) / 3 = 60 passes, while 80.01 gives
    // about 60.003 and keeps both paths.
    const Case cases[] = {
        {{a, open({{0, 0}, {80, 0}, {100, 0}})}, {open({{0, 0}, {80, 0}, {100, 0}})}},
        {{a, open({{0, 0}, {80.01, 0}, {100, 0}})}, {a, open({{0, 0}, {80.01, 0}, {100, 0}})}},
        {{open({{0, 0}}), open({{0.5, 0}})}, {open({{0, 0}})}},  // samples exactly tol apart
        {{open({{0, 0}}), open({{0.5001, 0}})}, {open({{0, 0}}), open({{0.5001, 0}})}},
        // the last samples exactly tol apart
        {{a, open({{0, 0}, {100.5, 0}})}, {a}},
        {{a, open({{0, 0}, {100.5001, 0}})}, {a, open({{0, 0}, {100.5001, 0}})}},
    };
    for (const Case& c : cases) {
        PathList paths = c.in;
        cleanup::remove_dup(paths, tol);
        EXPECT_EQ(paths, c.out);
    }
}

TEST(Pass2, ManyCopiesLeaveOne) {
    // With the reversed copy below, these make about 200 million pairs.
    PathList paths(20000, open({{0, 0}, {3, 1}, {7, 2}}));
    paths.push_back(open({{7, 2}, {3, 1}, {0, 0}}));
    paths.push_back(open({{0, 0}, {7, 2}}));  // same course, but its centroid lies elsewhere
    cleanup::pass2(paths);
    EXPECT_EQ(paths, (PathList{open({{0, 0}, {3, 1}, {7, 2}}), open({{0, 0}, {7, 2}})}));
}

TEST(Pass2, MatchesTheLoopOverAllPairs) {
    for (std::uint64_t seed = 1; seed <= 300; ++seed) {
        PathList fast = reference::random_drawing(seed), slow = fast;
        for (const double tol : {0.002, 0.1, 1.0}) {
            // Fresh copies for each tolerance leave fast and slow whole for the pass2 comparison
            // below.
            PathList a = fast, b = slow;
            cleanup::remove_dup(a, tol);
            reference::remove_dup(b, tol);
            ASSERT_EQ(a, b) << "seed " << seed << " tol " << tol;
        }
        cleanup::pass2(fast);
        // The tolerance is an argument, so it is computed before any path is removed.
        reference::remove_dup(slow, get_bbox_tol(slow).tol);
        ASSERT_EQ(fast, slow) << "seed " << seed;
    }
    reference::expect_same_far_from_origin(
        [](PathList& p) { cleanup::pass2(p); },
        [](PathList& p) { reference::remove_dup(p, get_bbox_tol(p).tol); });
}
