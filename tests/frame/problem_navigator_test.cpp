// The problems left in a drawing, walked with F3 and Shift+F3, and the view a jump leaves: plain
// classes, no display.
#include "frame/problem_navigator.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "frame/spot_view.hpp"

using namespace dxfclean;
using namespace dxfclean::frame;

namespace {

// Closed outlines have no ends; empty paths have nothing to show.
const PathList drawing{
    Path{{{0, 0}, {10, 0}, {10, 10}}, true},
    Path{{{1, 1}, {2, 2}, {3, 1}}, false},
    Path{{}, false},
    Path{{{5, 5}, {6, 9}}, false},
};
const std::vector<OverlapSpan> overlaps{{{0, 0}, {4, 0}}, {{10, 2}, {10, 8}}};

std::string describe(const std::optional<ProblemSpot>& spot) {
    if (!spot) return "none";
    return std::string(spot->kind == ProblemKind::open_end ? "end " : "overlap ") +
           std::to_string(spot->number) + "/" + std::to_string(spot->of) + " at " +
           std::to_string(static_cast<int>(spot->centre.x)) + "," +
           std::to_string(static_cast<int>(spot->centre.y));
}

}  // namespace

TEST(ProblemNavigator, OpenEndsInPathOrderThenOverlaps) {
    ProblemNavigator navigator;
    std::vector<std::string> seen;
    std::vector<ProblemSpot> spots;
    for (int i = 0; i < 6; ++i) {
        spots.push_back(*navigator.step(drawing, overlaps, +1));
        seen.push_back(describe(spots.back()));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"end 1/4 at 1,1", "end 2/4 at 3,1", "end 3/4 at 5,5",
                                              "end 4/4 at 6,9", "overlap 1/2 at 2,0",
                                              "overlap 2/2 at 10,5"}));
    // An end is a point to look at; an overlap its whole span.
    EXPECT_EQ(spots[0].box, (Extents{1, 1, 1, 1}));
    EXPECT_EQ(spots[5].box, (Extents{10, 2, 10, 8}));
}

TEST(ProblemNavigator, WalksRoundInBothDirections) {
    struct Case {
        std::vector<int> steps;
        const char* last;
    };
    const Case cases[] = {
        {{+1}, "end 1/4 at 1,1"},
        {{-1}, "overlap 2/2 at 10,5"},
        {{+1, +1, +1}, "end 3/4 at 5,5"},
        {{+1, +1, +1, +1, +1, +1, +1}, "end 1/4 at 1,1"},  // past the last: the first again
        {{+1, -1}, "overlap 2/2 at 10,5"},
        {{-1, -1, +1}, "overlap 2/2 at 10,5"},
    };
    for (const Case& c : cases) {
        ProblemNavigator navigator;
        std::optional<ProblemSpot> spot;
        for (int step : c.steps) spot = navigator.step(drawing, overlaps, step);
        EXPECT_EQ(describe(spot), c.last) << c.steps.size() << " steps";
    }
}

TEST(ProblemNavigator, StartsAgainWhenTheListShrinksOrIsReset) {
    ProblemNavigator navigator;
    for (int i = 0; i < 6; ++i) navigator.step(drawing, overlaps, +1);  // on the last overlap
    EXPECT_EQ(describe(navigator.step(drawing, {}, +1)), "end 1/4 at 1,1");
    navigator.step(drawing, overlaps, +1);
    navigator.reset();
    EXPECT_EQ(describe(navigator.step(drawing, overlaps, +1)), "end 1/4 at 1,1");
    EXPECT_EQ(navigator.step({drawing[0]}, {}, +1), std::nullopt);  // nothing left
    EXPECT_EQ(describe(navigator.step(drawing, overlaps, -1)), "overlap 2/2 at 10,5");
}

TEST(SpotView, ZoomsInOnTheSpotButNeverOutBeyondTheFittedView) {
    // Stored extents 1000 x 500 in 800 x 600 pixels: fitted at 0.72. The margin around a spot is
    // 1% of the diagonal, 11.18 units on each side.
    ViewTransform view;
    ASSERT_TRUE(view.fit({Path{{{0, 0}, {1000, 0}, {1000, 500}}, true}}, 800, 600));
    const double margin = 0.01 * std::hypot(1000.0, 500.0);
    struct Case {
        Extents spot;
        double scale;
    };
    const Case cases[] = {
        {{300, 200, 300, 200}, 0.4 * 600 / (2 * margin)},  // a point: its margins fill 40%
        {{100, 100, 200, 150}, 0.4 * 600 / (100 + 2 * margin)},
        {{0, 0, 1000, 0}, 0.72},  // would want less than the fitted view
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(spot_scale(view, c.spot, 800, 600), c.scale);
}

TEST(SpotView, CentresTheSpotAndDerivesTheScrollPositions) {
    ViewTransform view;
    ASSERT_TRUE(view.fit({Path{{{0, 0}, {1000, 0}, {1000, 500}}, true}}, 800, 600));
    struct Case {
        Point centre;
        int scroll_x, scroll_y;
    };
    // At scale 10: x = 300 lies 3000 pixels right of the left edge, the canvas's middle 400
    // pixels right of its own edge, so the view scrolls 3000 + 20 - 400; near the top-left corner
    // the scroll positions stop at 0 while the translation still centres the spot.
    const Case cases[] = {{{300, 200}, 2620, 2720}, {{1, 499}, 0, 0}};
    for (const Case& c : cases) {
        const ProblemSpot spot{ProblemKind::open_end, 1, 1, c.centre, {}};
        view.centre_on(spot.centre, 10, 800, 600);
        EXPECT_EQ(view.world2screen(c.centre.x, c.centre.y), (std::pair{400, 300}));
        EXPECT_EQ(view.scroll_x, c.scroll_x);
        EXPECT_EQ(view.scroll_y, c.scroll_y);
        EXPECT_EQ(view.content_w, 10000);
        EXPECT_EQ(view.content_h, 5000);
    }
}
