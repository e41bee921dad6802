/*
 * Checks the removal of paths that add nothing to a drawing: short open ones, unless skip_tiny is
 * set, and ones that lie along another path within the tolerance. cleanup::remove_online does the
 * second part alone at a given tolerance, while cleanup::pass4 takes its limits from the size of
 * the drawing, which is why most cases of its table carry a frame. Hand-written results come
 * first, then shapes with very many candidates and comparisons with a reference. The last test
 * sends damaged paths through the four passes in turn.
 */
#include "cleanup/pass4.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "cleanup/pass1.hpp"
#include "cleanup/pass2.hpp"
#include "cleanup/pass3.hpp"
#include "common/error.hpp"
#include "far_from_origin.hpp"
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

TEST(Pass4, RemovesTinyOpenPaths) {
    // 1000 wide: tol 0.1, tiny_tol 5.0. 100 wide: tol 0.05, tiny_tol 0.5.
    const Path frame1000 = closed({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}});
    const Path frame100 = closed({{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    struct Case {
        PathList in;
        bool skip_tiny;
        PathList out;
    };
    // The tiny limit is strict: a length of 4.9 is below 5.0 and goes, while 505 - 500 reaches it
    // and stays, as 0.5 does in the smaller frame. The closed triangle stays although its sides
    // are far below the limit. The two lone points stay because their drawing has no segment that
    // could cover either.
    const Case cases[] = {
        {{frame1000, open({{500, 500}, {504.9, 500}})}, false, {frame1000}},
        {{frame1000, open({{500, 500}, {504.9, 500}})},
         true,
         {frame1000, open({{500, 500}, {504.9, 500}})}},
        {{frame1000, open({{500, 500}, {505, 500}})},
         false,
         {frame1000, open({{500, 500}, {505, 500}})}},
        {{frame1000, closed({{500, 500}, {501, 500}, {501, 501}})},
         false,
         {frame1000, closed({{500, 500}, {501, 500}, {501, 501}})}},
        {{frame100, open({{50, 50}, {50.4, 50}}), open({{60, 60}, {60, 60.5}})},
         false,
         {frame100, open({{60, 60}, {60, 60.5}})}},
        {{frame100, open({{50, 50}})}, false, {frame100}},
        // a single point goes as covered even when tiny paths are spared
        {{frame100, open({{50, 50}})}, true, {frame100}},
        {{open({{1, 1}}), open({{5, 5}})}, true, {open({{1, 1}}), open({{5, 5}})}},
        {{open({{0, 0}, {1, 1}})}, true, {open({{0, 0}, {1, 1}})}},
    };
    for (const Case& c : cases) {
        PathList paths = c.in;
        cleanup::pass4(paths, c.skip_tiny);
        EXPECT_EQ(paths, c.out);
    }
    PathList empty;
    cleanup::pass4(empty);
    EXPECT_TRUE(empty.empty());
}

TEST(Pass4, RemovesPathsLyingAlongOthers) {
    const Path line = open({{0, 0}, {10, 0}});
    const Path square = closed({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    struct Case {
        PathList in, out;
    };
    // When two paths lie on each other the shorter goes: line with 10 against 17 for the path that
    // turns back to 3. When only the longer lies on the shorter, the longer goes: the path of
    // length 18 between 0 and 6 falls to line. A partial overlap, 5 to 15 against 0 to 10, removes
    // neither. For the length rule, seven strokes of 2 make 14, and 0.3 of that is 4.2, too much
    // for a cover of 3; four strokes make 8, which needs only 2.4.
    const Case cases[] = {
        {{open({{2, 0}, {8, 0}}), open({{0, 0}, {20, 0}})}, {open({{0, 0}, {20, 0}})}},
        {{line, line}, {line}},
        {{open({{0, 5}, {0, 8}}), square}, {square}},  // on the closing segment
        {{line, open({{0, 0}, {10, 0}, {3, 0}})}, {open({{0, 0}, {10, 0}, {3, 0}})}},
        {{line, open({{0, 0}, {6, 0}, {0, 0}, {6, 0}})}, {line}},
        {{open({{5, 0}, {15, 0}}), line}, {open({{5, 0}, {15, 0}}), line}},
        {{open({{0, 0.1}, {10, 0.1}}), line}, {line}},  // exactly tol away
        {{open({{0, 0.1001}, {10, 0.1001}}), line}, {open({{0, 0.1001}, {10, 0.1001}}), line}},
        // a cover shorter than 0.3 of the covered path (less tol) is not tried
        {{open({{0, 0}, {2, 0}, {0, 0}, {2, 0}, {0, 0}, {2, 0}, {0, 0}, {2, 0}}),
          open({{0, 0}, {3, 0}})},
         {open({{0, 0}, {2, 0}, {0, 0}, {2, 0}, {0, 0}, {2, 0}, {0, 0}, {2, 0}}),
          open({{0, 0}, {3, 0}})}},
        {{open({{0, 0}, {2, 0}, {0, 0}, {2, 0}, {0, 0}}), open({{0, 0}, {3, 0}})},
         {open({{0, 0}, {3, 0}})}},
        // the square lies on a longer outline and goes; the outline stays
        {{square, closed({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 5}})},
         {closed({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 5}})}},
        {{line}, {line}},
    };
    for (const Case& c : cases) {
        PathList paths = c.in;
        // The tolerance is passed in because pass4 would work out its own from these small
        // drawings, and the cases at 0.1 and 0.1001 would no longer sit on either side of it.
        cleanup::remove_online(paths, 0.1);
        EXPECT_EQ(paths, c.out);
    }
}

TEST(Pass4, HostileShapesFinish) {
    PathList star;
    for (int k = 0; k < 3000; ++k) {
        // Every line shares the centre, yet none covers another: neighbouring tips are about 2.1
        // apart (2 * pi * 1000 / 3000).
        const double a = k * 2 * 3.141592653589793 / 3000;
        star.push_back(open({{0, 0}, {1000 * std::cos(a), 1000 * std::sin(a)}}));
    }
    PathList before = star;
    cleanup::pass4(star, true);
    EXPECT_EQ(star, before);
    PathList copies(20000, open({{0, 0}, {3, 1}, {7, 2}}));
    cleanup::pass4(copies, true);
    EXPECT_EQ(copies, (PathList{open({{0, 0}, {3, 1}, {7, 2}})}));
    std::vector<Point> long_path;
    for (int k = 0; k < 200000; ++k) long_path.push_back({k * 0.01, std::sin(k * 0.001)});
    // The middle path is a chord over 100 steps of the curve and stays within about 0.0012 of it.
    // It is only about 1 long, so skip_tiny is set below to make sure that it goes as covered and
    // not as tiny.
    PathList big{open(long_path), open({long_path[5000], long_path[5100]}), open(long_path)};
    cleanup::pass4(big, true);
    EXPECT_EQ(big, (PathList{open(long_path)}));
}

TEST(Pass4, MatchesTheLongestFirstWalk) {
    // Small drawings, and wide sheets where the tolerance outgrows the features.
    for (std::uint64_t seed = 1; seed <= 320; ++seed) {
        const PathList drawing =
            seed > 300 ? reference::spread_drawing(seed) : reference::random_drawing(seed);
        // With skip_tiny set, only the search for covered paths can remove anything, so a mismatch
        // there points to that half.
        for (const bool skip_tiny : {true, false}) {
            PathList fast = drawing, slow = drawing;
            cleanup::pass4(fast, skip_tiny);
            reference::pass4(slow, skip_tiny);
            ASSERT_EQ(fast, slow) << "seed " << seed;
        }
        for (const double tol : {0.05, 0.5}) {
            PathList fast = drawing, slow = drawing;
            // The return values must agree as well as the paths left over.
            EXPECT_EQ(cleanup::remove_online(fast, tol), reference::remove_online(slow, tol));
            ASSERT_EQ(fast, slow) << "seed " << seed << " tol " << tol;
        }
    }
    reference::expect_same_far_from_origin([](PathList& p) { cleanup::pass4(p, false); },
                                           [](PathList& p) { reference::pass4(p, false); });
}

TEST(Pass4, PathsInNoOtherBoxAreLeftOutAlike) {
    // A sheet of outlines that touch nothing, with the exceptions the search must still see: a
    // copy, a line along an edge, a stroke within tol of an edge, paths without length or of one
    // point, a crowd of copies in one spot and a long line across many boxes.
    PathList sheet;
    // Squares of side 10 at a pitch of 20 leave gaps of 10, far beyond the tolerance, so no box in
    // the grid meets another.
    for (int row = 0; row < 40; ++row)
        for (int col = 0; col < 40; ++col) {
            const double x = col * 20.0, y = row * 20.0;
            sheet.push_back(closed({{x, y}, {x + 10, y}, {x + 10, y + 10}, {x, y + 10}}));
        }
    sheet.push_back(closed({{100, 100}, {110, 100}, {110, 110}, {100, 110}}));
    sheet.push_back(open({{42, 40}, {48, 40}}));
    sheet.push_back(open({{62, 39.93}, {68, 39.93}}));  // tol 0.08 below an edge
    sheet.push_back(open({{62, 39.9}, {68, 39.9}}));    // just beyond it
    sheet.push_back(open({{5, 815}, {5, 815}}));
    sheet.push_back(open({{15, 815}}));
    // These strokes start on the left edge of the square at (300, 300) and run into it, so they
    // share its box without lying along its outline.
    for (int k = 0; k < 100; ++k) sheet.push_back(open({{300, 305}, {304, 306}}));
    // At y = 205 this line runs through the middle of all 40 squares of one row and lies along
    // none of their edges.
    sheet.push_back(open({{-5, 205}, {805, 205}}));
    for (const bool skip_tiny : {true, false}) {
        // No result is written out for this sheet; the reference alone decides what is right.
        PathList fast = sheet, slow = sheet;
        cleanup::pass4(fast, skip_tiny);
        reference::pass4(slow, skip_tiny);
        ASSERT_EQ(fast, slow) << skip_tiny;
    }
}

TEST(Pass4, DamagedPathsNeverCrashAnyPass) {
    const double nan = std::nan("");
    const PathList drawing{open({}),
                           open({{1, 1}}),
                           closed({{2, 2}}),
                           closed({{0, 0}, {5, 0}}),
                           open({{0, 0}, {nan, 1}, {4, 0}}),
                           open({{0, 0}, {5, 0}, {0, 0}})};
    // A set bit runs its pass, whatever the variable's name suggests: 5 runs pass1 and pass3, 0
    // runs none. Each round starts from the undamaged copy of the list, so one subset cannot
    // affect the next.
    for (int skip = 0; skip < 16; ++skip) {  // every subset of the passes, in their order
        PathList paths = drawing;
        // An Error is an accepted outcome and ends the round, leaving out its later passes. Any
        // other exception fails the test. The paths left over are not checked.
        try {
            if (skip & 1) cleanup::pass1(paths);
            if (skip & 2) cleanup::pass2(paths);
            if (skip & 4) cleanup::pass3(paths);
            if (skip & 8) cleanup::pass4(paths, false);
        } catch (const Error&) {
        }
    }
    PathList nothing{open({}), open({})};
    cleanup::pass4(nothing, true);
    EXPECT_EQ(nothing.size(), 2u);  // no segment anywhere: the covered-path search does nothing
}
