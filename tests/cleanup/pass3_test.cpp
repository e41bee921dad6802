#include "cleanup/pass3.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "cleanup/trim/end_overlap.hpp"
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

// The paths named, plus a far line that makes the drawing 1000 wide (tol 0.1).
PathList framed(PathList paths) {
    paths.push_back(open({{0, 900}, {1000, 900}}));
    return paths;
}

}  // namespace

TEST(Pass3, CheckEndOverlapScansFromTheEnd) {
    const double tol = 0.1;
    struct Case {
        std::vector<Point> a, b;
        cleanup::EndOverlap expected;
    };
    const Case cases[] = {
        {{{0, 0}, {10, 0}}, {{8, 0}, {20, 0}}, {0, Point{8, 0}}},
        {{{0, 0}, {5, 0}, {10, 0}}, {{5.05, 0}, {20, 0}}, {1, std::nullopt}},
        {{{0, 0}, {10, 0}}, {{9.95, 0}, {20, 0}}, {0, std::nullopt}},
        {{{0, 0}, {4, 0}, {6, 0}, {10, 0}}, {{3, 0}, {20, 0}}, {2, Point{3, 0}}},
        {{{0, 0}, {10, 0}, {10, 0}}, {{8, 0}, {20, 0}}, {0, Point{8, 0}}},  // degenerate skipped
        {{{0, 0}, {10, 0}}, {{8, 1}, {20, 1}}, {0, std::nullopt}},
        {{{0, 0}}, {{8, 0}, {20, 0}}, {0, std::nullopt}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cleanup::check_end_overlap(c.a, c.b, 50, 10, tol), c.expected);
    // Only the first max_b segments of b serve as references.
    const std::vector<Point> b{{100, 0}, {50, 0}, {8, 0}, {20, 0}};
    EXPECT_EQ(cleanup::check_end_overlap({{0, 0}, {10, 0}}, b, 50, 2, tol),
              (cleanup::EndOverlap{0, Point{8, 0}}));
    EXPECT_EQ(cleanup::check_end_overlap({{0, 10}, {10, 10}}, b, 50, 1, tol),
              (cleanup::EndOverlap{}));
}

TEST(Pass3, TrimsOpenEndsAgainstTheirNeighbours) {
    const Path square = closed({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    struct Case {
        PathList in, out;
    };
    const Case cases[] = {
        {{open({{0, 0}, {10, 0}}), open({{8, 0}, {20, 0}})},
         {open({{0, 0}, {8, 0}}), open({{8, 0}, {20, 0}})}},
        {{open({{8, 0}, {20, 0}}), open({{0, 0}, {10, 0}})},
         {open({{10, 0}, {20, 0}}), open({{0, 0}, {10, 0}})}},
        {{open({{0, 0}, {5, 0}, {10, 0}}), open({{5.05, 0}, {20, 0}})},
         {open({{0, 0}, {5, 0}}), open({{5.05, 0}, {20, 0}})}},
        {{open({{0, 0}, {10, 0}}), open({{9.95, 0}, {20, 0}})},
         {open({{0, 0}, {10, 0}}), open({{9.95, 0}, {20, 0}})}},
        {{open({{2, 0}, {8, 0}}), open({{0, 0}, {20, 0}})},
         {open({{2, 0}, {8, 0}}), open({{0, 0}, {20, 0}})}},
        // a closed path is never trimmed, an open one is trimmed against it
        {{square, open({{-5, 0}, {3, 0}})}, {square, open({{-5, 0}, {0, 0}})}},
        // the closing segment is no reference segment
        {{square, open({{0, 14}, {0, 7}})}, {square, open({{0, 14}, {0, 7}})}},
        // both ends on the same path: the end first, the start in the next iteration
        {{open({{3, 0}, {-5, 0}, {-5, 5}, {25, 5}, {25, 0}, {17, 0}}),
          closed({{0, 0}, {20, 0}, {20, -10}, {0, -10}})},
         {open({{0, 0}, {-5, 0}, {-5, 5}, {25, 5}, {25, 0}, {20, 0}}),
          closed({{0, 0}, {20, 0}, {20, -10}, {0, -10}})}},
        {{open({{0, 0}, {10, 0}}), open({{8, 0}})}, {open({{0, 0}, {10, 0}}), open({{8, 0}})}},
    };
    for (const Case& c : cases) {
        PathList paths = framed(c.in);
        cleanup::pass3(paths);
        EXPECT_EQ(paths, framed(c.out));
    }
}

TEST(Pass3, TrimOverlapReportsRemovedPoints) {
    PathList paths{open({{0, 0}, {4, 0}, {6, 0}, {10, 0}}), open({{3, 0}, {20, 0}}),
                   open({{0, 500}, {1000, 500}})};
    EXPECT_EQ(cleanup::trim_overlap(paths, 0, 1, 0.1), 2);
    EXPECT_EQ(paths[0].points, (std::vector<Point>{{0, 0}, {3, 0}}));
    EXPECT_EQ(cleanup::trim_overlap(paths, 0, 1, 0.1), 0);
    // a cut without whole segments removes nothing, yet counts as one
    PathList cut{open({{0, 0}, {10, 0}}), open({{8, 0}, {20, 0}})};
    EXPECT_EQ(cleanup::trim_overlap(cut, 0, 1, 0.1), 1);
    // trimming the start: path j reversed covers the first stretch
    PathList start{open({{10, 0}, {0, 0}}), open({{20, 0}, {8, 0}})};
    EXPECT_EQ(cleanup::trim_overlap(start, 0, 1, 0.1), 1);
    EXPECT_EQ(start[0].points, (std::vector<Point>{{8, 0}, {0, 0}}));
}

TEST(Pass3, ManyPathsThroughOnePointFinish) {
    // Lines from one centre: every path is every other path's candidate.
    PathList paths;
    for (int k = 0; k < 3000; ++k) {
        const double a = k * 2 * 3.141592653589793 / 3000;
        paths.push_back(open({{0, 0}, {1000 * std::cos(a), 1000 * std::sin(a)}}));
    }
    const PathList before = paths;
    cleanup::pass3(paths);
    EXPECT_EQ(paths, before);
}

TEST(Pass3, MatchesThePlainCandidateLoop) {
    // Small drawings, crowded ones where many paths share the neighbourhood of an end, and wide
    // sheets where the tolerance outgrows the features.
    for (std::uint64_t seed = 1; seed <= 390; ++seed) {
        PathList fast = seed > 330   ? reference::spread_drawing(seed)
                        : seed > 300 ? reference::random_drawing(seed, 400)
                                     : reference::random_drawing(seed, 40);
        PathList slow = fast;
        cleanup::pass3(fast);
        reference::pass3(slow);
        ASSERT_EQ(fast, slow) << "seed " << seed;
        for (const Path& p : fast) ASSERT_FALSE(p.points.empty());
    }
    reference::expect_same_far_from_origin([](PathList& p) { cleanup::pass3(p); },
                                           [](PathList& p) { reference::pass3(p); });
}

TEST(Pass3, ClosedOutlinesFarFromEveryStrokeAreLeftOutAlike) {
    // A sheet of closed squares apart, a few strokes running along their edges (to be trimmed
    // against them, or against each other) and strokes far from any square; the squares near a
    // stroke's box take part, the rest are left out, and the outcome is that of the plain loop.
    PathList sheet;
    for (int row = 0; row < 30; ++row)
        for (int col = 0; col < 30; ++col) {
            const double x = col * 40.0, y = row * 40.0;
            sheet.push_back(closed({{x, y}, {x + 10, y}, {x + 10, y + 10}, {x, y + 10}}));
        }
    sheet.push_back(open({{-5, 0}, {2, 0}}));                    // along an edge's start
    sheet.push_back(open({{408, 400}, {430, 400}}));            // along an edge's end
    sheet.push_back(open({{400, 830}, {400, 809}, {390, 809}}));  // crosses a square's corner
    sheet.push_back(open({{600, 620}, {620, 620}}));
    sheet.push_back(open({{615, 620}, {640, 620}}));  // overlaps the one before
    sheet.push_back(open({{1300, 1300}, {1310, 1300}}));
    PathList slow = sheet;
    cleanup::pass3(sheet);
    reference::pass3(slow);
    EXPECT_EQ(sheet, slow);
    EXPECT_NE(sheet[900].points, (std::vector<Point>{{-5, 0}, {2, 0}}));
}

TEST(Pass3, TheFilterNamesEveryAttemptThatTrims) {
    // A turn makes only the attempts the filter names: each attempt that trims on its own must
    // be among them, and the filter names none exactly when it rules the pair out.
    int trims[4] = {};
    for (std::uint64_t seed = 1; seed <= 120; ++seed) {
        const PathList paths = reference::random_drawing(seed, 40);
        const double tol = get_bbox_tol(paths).tol;
        cleanup::TrimFilter filter(tol);
        for (std::size_t i = 0; i < paths.size(); ++i) {
            if (paths[i].closed || paths[i].points.size() < 2) continue;
            const bool ends = filter.set_trimmed(paths[i].points);
            for (std::size_t j = 0; j < paths.size(); ++j) {
                if (j == i || paths[j].points.size() < 2) continue;
                const Extents box = cleanup::reference_box(paths[j].points);
                const unsigned named = ends ? filter.attempts(paths[j].points, box) : 0u;
                ASSERT_EQ(named != 0, ends && filter.may_trim(paths[j].points, box));
                for (int k = 0; k < 4; ++k) {
                    PathList alone = paths;
                    if (cleanup::trim_overlap(alone, i, j, tol, 1u << k) == 0) continue;
                    ++trims[k];
                    ASSERT_TRUE(named >> k & 1u) << "seed " << seed << " paths " << i << ", " << j
                                                 << " attempt " << k;
                }
            }
        }
    }
    for (int k = 0; k < 4; ++k) EXPECT_GT(trims[k], 0) << "attempt " << k << " never trimmed";
}
