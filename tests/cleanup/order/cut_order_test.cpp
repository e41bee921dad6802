// The step "order" on small sheets whose right order is known: what lies inside comes first, at
// any depth; each path starts where the cutter arrives; shapes stay point for point; senses follow
// the direction asked for.
#include "cleanup/order/cut_order.hpp"

#include <gtest/gtest.h>

#include "../path_builders.hpp"
#include "cleanup/order/path_start.hpp"
#include "same_outline.hpp"

using namespace dxfclean;
using test::closed;
using test::open;
using test::square;

namespace {

// Squares listed clockwise from their lower-left corner, as many drawings store them.
Path square_cw(double x, double y, double side) {
    return closed({{x, y}, {x, y + side}, {x + side, y + side}, {x + side, y}});
}

}  // namespace

TEST(CutOrder, NestingFixturesComeOutInTheirOrder) {
    struct Case {
        const char* name;
        PathList in;
        PathList out;  // exactly, starts and senses included
    };
    const Path outline = square(0, 0, 100), hole = square(20, 20, 60), part = square(40, 40, 20),
               part_hole = square(45, 45, 10);
    const Case cases[] = {
        {"a part with a hole, in the hole of a part",
         {outline, part, hole, part_hole},
         {part_hole, part, hole, outline}},
        {"an open engraving line inside an outline, entered from its nearer end",
         {closed({{0, 0}, {50, 0}, {50, 30}, {0, 30}}), open({{40, 10}, {10, 10}}),
          square(60, 0, 10)},
         {open({{10, 10}, {40, 10}}), closed({{50, 0}, {50, 30}, {0, 30}, {0, 0}}),
          square(60, 0, 10)}},
        {"two separate parts with holes",
         {square(100, 0, 40), square(10, 10, 10), square(0, 0, 40), square(110, 10, 10)},
         // The first part and its hole start at their lower-right corners: the way on to the
         // second part is shorter so.
         {closed({{20, 10}, {20, 20}, {10, 20}, {10, 10}}), closed({{40, 0}, {40, 40}, {0, 40}, {0, 0}}), square(110, 10, 10),
          square(100, 0, 40)}},
        {"a hole touching its outline along an edge",
         {square_cw(0, 0, 40), closed({{0, 10}, {10, 10}, {10, 20}, {0, 20}})},
         {closed({{0, 10}, {10, 10}, {10, 20}, {0, 20}}), square_cw(0, 0, 40)}},
        {"a hole touching its outline at a corner",
         {square(0, 0, 40), closed({{30, 30}, {40, 40}, {25, 35}})},
         {closed({{30, 30}, {40, 40}, {25, 35}}), closed({{40, 40}, {0, 40}, {0, 0}, {40, 0}})}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PathList paths = c.in;
        cleanup::order_paths(paths, {});
        EXPECT_EQ(paths, c.out);
    }
}

TEST(CutOrder, StartsAndSensesChangeButNeverAPoint) {
    // Rotation and reversal permute the points and nothing else.
    const Path ring = closed({{0, 0}, {4, 0}, {5, 3}, {2, 6}, {-1, 3}});
    for (std::size_t v = 0; v < ring.points.size(); ++v) {
        Path p = ring;
        cleanup::rotate_to(p, v);
        EXPECT_EQ(p.points.front(), ring.points[v]);
        EXPECT_TRUE(test::same_outline(ring, p));
        cleanup::reverse_sense(p);
        EXPECT_EQ(p.points.front(), ring.points[v]);  // the cutter still arrives there
        EXPECT_EQ(p.points[1], ring.points[(v + 4) % 5]);
        EXPECT_TRUE(test::same_outline(ring, p));
    }
    Path line = open({{0.1, 0.2}, {3.3, 4.4}, {5.5, -1e-300}});
    cleanup::reverse_sense(line);
    EXPECT_EQ(line, open({{5.5, -1e-300}, {3.3, 4.4}, {0.1, 0.2}}));

    // The whole step: the same paths, each cut from elsewhere or the other way, coordinates
    // bit for bit; points that are not numbers and paths without points stay too.
    const PathList in = {square(3.1, 7.7, 1e-3),  open({{1e9 + 0.1, 2}, {1e9 + 0.3, 2.5}}),
                         Path{},                  closed({{0, 0}, {1, 0}}),
                         open({{2, 2}}),          square(-50, -50, 200),
                         closed({{10, 10}, {12, 10}, {11, 12}, {11, 11}})};
    for (const auto direction :
         {cleanup::CutDirection::keep, cleanup::CutDirection::outer_cw,
          cleanup::CutDirection::outer_ccw}) {
        PathList out = in;
        cleanup::order_paths(out, {.reorder = true, .improve = true, .direction = direction});
        EXPECT_TRUE(test::same_paths(in, out));
        EXPECT_EQ(out.back(), Path{});  // the path without points, at the end
        PathList turned = in;
        cleanup::order_paths(turned, {.reorder = false, .improve = true, .direction = direction});
        ASSERT_EQ(turned.size(), in.size());
        for (std::size_t i = 0; i < in.size(); ++i) {
            EXPECT_TRUE(test::same_outline(in[i], turned[i])) << i;
            if (!in[i].points.empty()) {
                EXPECT_EQ(turned[i].points.front(), in[i].points.front());
            }
        }
    }
}

TEST(CutOrder, SensesFollowTheDirection) {
    // Depth 0 outline, depth 1 hole, depth 2 part in the hole, depth 3 its hole; all counter-
    // clockwise as drawn, an open line inside that nothing turns.
    const PathList in = {square(0, 0, 100), square(20, 20, 60), square(40, 40, 20),
                         square(45, 45, 10), open({{5, 5}, {15, 5}})};
    struct Case {
        cleanup::CutDirection direction;
        bool outline_cw, hole_cw, part_cw, part_hole_cw;
    };
    const Case cases[] = {
        {cleanup::CutDirection::keep, false, false, false, false},
        {cleanup::CutDirection::outer_cw, true, false, true, false},
        {cleanup::CutDirection::outer_ccw, false, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(cleanup::cut_direction_name(c.direction)));
        for (const bool reorder : {false, true}) {
            PathList out = in;
            cleanup::order_paths(out, {.reorder = reorder, .improve = true, .direction = c.direction});
            auto cw = [&](const Path& shape) {
                for (const Path& p : out)
                    if (test::same_outline(shape, p)) return cleanup::twice_signed_area(p) < 0;
                ADD_FAILURE() << "path lost";
                return false;
            };
            EXPECT_EQ(cw(in[0]), c.outline_cw);
            EXPECT_EQ(cw(in[1]), c.hole_cw);
            EXPECT_EQ(cw(in[2]), c.part_cw);
            EXPECT_EQ(cw(in[3]), c.part_hole_cw);
            for (const Path& p : out) {
                if (!p.closed) {
                    EXPECT_EQ(p, in[4]);
                }
            }
        }
    }
}

TEST(CutOrder, TravelIsMeasuredFromTheLowerLeftCorner) {
    // Drawn right to left: the cutter goes 100 to the far square, back 50, and 50 again.
    PathList paths = {square(100, 0, 10), square(50, 0, 10), square(0, 0, 10)};
    const cleanup::OrderCounts counts = cleanup::order_paths(paths, {});
    EXPECT_EQ(counts.travel.before, 200.0);
    EXPECT_EQ(counts.travel.after, 100.0);
    EXPECT_EQ(counts.nearest_neighbour, 100.0);
    EXPECT_EQ(paths, (PathList{square(0, 0, 10), square(50, 0, 10), square(100, 0, 10)}));
}
