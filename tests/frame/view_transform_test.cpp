/*
 * Pins down how a view maps drawing units to pixels, from rounding and fitting to wheel zoom,
 * scrolling, panning and a change of paths. Drawing y grows upwards and screen y downwards, so the
 * placement rule is translate_x = 20 - scroll_x - min_x * scale and translate_y = 20 - scroll_y +
 * max_y * scale. Fitting, the scroll setters, panning and re_calc place the drawing by that rule;
 * zoom works the other way, choosing the translation first and deriving the scroll positions from
 * it. Exact comparisons repeat the arithmetic expected of the view, so reordering a product there
 * can fail a test.
 */
#include "frame/view_transform.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <limits>
#include <random>

using namespace dxfclean;
using dxfclean::frame::ViewTransform;

namespace {

// The left and bottom edges lie at 0 and the top edge at 500, so the scale enters the fitted
// translation through y alone.
const PathList rectangle_1000_by_500{Path{{{0, 0}, {1000, 0}, {1000, 500}, {0, 500}}, true}};

// EXPECT_TRUE rather than ASSERT_TRUE, because the ASSERT macros return without a value and so
// compile only in void functions.
ViewTransform fitted(const PathList& paths, int w = 800, int h = 600) {
    ViewTransform view;
    EXPECT_TRUE(view.fit(paths, w, h));
    return view;
}

}  // namespace

TEST(PixelRounding, HalvesGoToTheEvenNeighbourLikeNearbyint) {
    struct Case {
        double v;
        int pixel;
    };
    // 0.49999999999999994 is the largest double below 0.5; rounding by adding 0.5 and taking the
    // floor would turn it into 1. Values outside the int range stop at its ends and NaN becomes 0,
    // as a plain cast of either is undefined behaviour.
    const Case cases[] = {{10.5, 10},
                          {11.5, 12},
                          {-2.5, -2},
                          {-3.5, -4},
                          {0.49999999999999994, 0},
                          {-0.5, 0},
                          {2.4, 2},
                          {2.6, 3},
                          {1e300, INT_MAX},
                          {-1e300, INT_MIN},
                          {std::numeric_limits<double>::infinity(), INT_MAX},
                          {std::numeric_limits<double>::quiet_NaN(), 0}};
    for (const Case& c : cases) EXPECT_EQ(frame::round_to_pixel(c.v), c.pixel) << c.v;

    // The fixed seed makes a failing value come back on the next run.
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> any(-1e7, 1e7);
    for (int i = 0; i < 200000; ++i) {
        double v = any(rng);
        // A random draw hardly ever hits a tie, so every third value is moved onto one.
        if (i % 3 == 0) v = std::floor(v) + 0.5;  // exact halves
        // Scaled by 2^30, values reach about 1e16, where doubles have no fraction left and
        // rounding must return them unchanged. They also lie far outside int, which exercises the
        // clamp.
        if (i % 7 == 0) v = std::ldexp(v, 30);    // beyond the fraction bits
        const double expected = std::nearbyint(v);
        const double got = frame::round_half_even(v);
        ASSERT_EQ(got, expected) << v;
        // -0.0 == 0.0 holds, so the comparison above would miss a lost sign; -0.3, for example,
        // must round to -0.0.
        ASSERT_EQ(std::signbit(got), std::signbit(expected)) << v;
        const double clamped = std::clamp(expected, double(INT_MIN), double(INT_MAX));
        ASSERT_EQ(frame::round_to_pixel(v), static_cast<int>(clamped)) << v;
    }
    // Rounding comes before clamping: 2147483646.5 goes to the even 2147483646, while 2147483647.5
    // goes to 2147483648 and is then held at INT_MAX. On the negative side both halves round to
    // INT_MIN itself.
    const double edges[] = {2147483646.5,  2147483647.4,  2147483647.5,
                            -2147483648.4, -2147483648.5, -2147483647.5};
    for (double v : edges) {
        const double clamped = std::clamp(std::nearbyint(v), double(INT_MIN), double(INT_MAX));
        EXPECT_EQ(frame::round_to_pixel(v), static_cast<int>(clamped)) << v;
    }
}

TEST(ViewFit, PutsTheDrawingAtTheMarginsWithNinetyPercentOfTheClient) {
    const ViewTransform view = fitted(rectangle_1000_by_500);
    // The width decides: min(0.8, 1.2) * 0.9 is about 0.72. The product need not be the double
    // nearest to 0.72, hence the tolerance in the next check.
    EXPECT_EQ(view.scale, std::min(800 / 1000.0, 600 / 500.0) * 0.9);
    EXPECT_NEAR(view.scale, 0.72, 1e-15);
    EXPECT_EQ(view.content_w, 1000 * view.scale);
    EXPECT_EQ(view.content_h, 500 * view.scale);
    EXPECT_NEAR(view.content_w, 720, 1e-9);
    EXPECT_NEAR(view.content_h, 360, 1e-9);
    EXPECT_EQ(view.scroll_x, 0);
    EXPECT_EQ(view.scroll_y, 0);
    EXPECT_EQ(view.translate_x, 20.0);
    EXPECT_EQ(view.translate_y, 20 + 500 * view.scale);
    EXPECT_EQ(view.world2screen(0, 500), std::make_pair(20, 20));
    // The bottom right corner lies 720 and 360 pixels from the margin corner: 20 + 720 = 740 and
    // 20 + 360 = 380.
    EXPECT_EQ(view.world2screen(1000, 0), std::make_pair(740, 380));
    EXPECT_EQ(view.extents(), (Extents{0, 0, 1000, 500}));
}

TEST(ViewFit, ReplacesAZeroExtentByOne) {
    const ViewTransform line = fitted({Path{{{0, 0}, {100, 0}}, false}});
    // The height of 0 counts as 1, which avoids a division by zero: min(800 / 100, 600 / 1) * 0.9
    // = 7.2.
    EXPECT_EQ(line.scale, 8.0 * 0.9);
    EXPECT_EQ(line.content_w, 100 * line.scale);
    EXPECT_EQ(line.content_h, line.scale);
    EXPECT_EQ(line.world2screen(0, 0), std::make_pair(20, 20));
    EXPECT_EQ(line.world2screen(100, 0), std::make_pair(740, 20));

    const ViewTransform dot = fitted({Path{{{5, 5}}, false}});
    // Both extents count as 1 here, so the smaller client side decides: min(800, 600) * 0.9 = 540.
    EXPECT_EQ(dot.scale, 600 * 0.9);
    EXPECT_EQ(dot.world2screen(5, 5), std::make_pair(20, 20));
}

TEST(ViewFit, ChangesNothingWithoutPointsOrClientArea) {
    // No paths at all and paths without points are refused alike, and a new view keeps scale 1 and
    // translation 0.
    const PathList no_points[] = {{}, {Path{{}, true}, Path{{}, false}}};
    for (const PathList& paths : no_points) {
        ViewTransform view;
        EXPECT_FALSE(view.fit(paths, 800, 600));
        EXPECT_EQ(view.scale, 1.0);
        EXPECT_EQ(view.translate_x, 0.0);
        EXPECT_EQ(view.translate_y, 0.0);
    }
    const std::pair<int, int> empty_clients[] = {{0, 600}, {800, 0}, {-5, 600}};
    for (const auto& [w, h] : empty_clients) {
        // Starting from a fitted view shows that a refused fit keeps the earlier one: its extents
        // must not become those of the small line passed in.
        ViewTransform view = fitted(rectangle_1000_by_500);
        const ViewTransform before = view;
        EXPECT_FALSE(view.fit({Path{{{0, 0}, {1, 1}}, false}}, w, h));
        EXPECT_EQ(view.scale, before.scale);
        EXPECT_EQ(view.extents(), before.extents());
    }
}

TEST(ViewWheelZoom, ScalesByNotchesAndKeepsThePointUnderTheCursor) {
    struct Case {
        int rotation, delta;
        double factor;
    };
    // The factor is 1.1 to the power rotation / delta, so half a notch gives the square root of
    // 1.1. The last case, 1 / 120 of a notch, would have no effect if the division were done in
    // integers.
    const Case cases[] = {{120, 120, 1.1},
                          {-120, 120, 1 / 1.1},
                          {60, 120, std::sqrt(1.1)},
                          {240, 120, 1.1 * 1.1},
                          {1, 120, std::pow(1.1, 1.0 / 120)}};
    for (const Case& c : cases) {
        ViewTransform view = fitted(rectangle_1000_by_500);
        const double before = view.scale;
        // Taken before the zoom, as the same pixel must map to this point again afterwards.
        const Point under = view.screen2world(300, 200);
        ASSERT_TRUE(view.zoom(c.rotation, c.delta, 300, 200));
        EXPECT_DOUBLE_EQ(view.scale, before * c.factor) << c.rotation;
        EXPECT_EQ(view.scale, before * std::pow(1.1, double(c.rotation) / c.delta));
        EXPECT_EQ(view.world2screen(under.x, under.y), std::make_pair(300, 200));
        EXPECT_NEAR(view.screen2world(300, 200).x, under.x, 1e-9);
        EXPECT_NEAR(view.screen2world(300, 200).y, under.y, 1e-9);
        EXPECT_EQ(view.content_w, 1000 * view.scale);
        EXPECT_EQ(view.content_h, 500 * view.scale);
    }
}

TEST(ViewWheelZoom, IgnoresAZeroRotationOrNotchSize) {
    ViewTransform view = fitted(rectangle_1000_by_500);
    const ViewTransform before = view;
    EXPECT_FALSE(view.zoom(0, 120, 300, 200));
    // A notch size of 0 would otherwise be a divisor.
    EXPECT_FALSE(view.zoom(120, 0, 300, 200));
    EXPECT_EQ(view.scale, before.scale);
    EXPECT_EQ(view.translate_x, before.translate_x);
}

TEST(ViewWheelZoom, DerivesScrollPositionsFromTheTranslation) {
    ViewTransform in = fitted(rectangle_1000_by_500);
    const Point under = in.screen2world(400, 300);
    ASSERT_TRUE(in.zoom(360, 120, 400, 300));
    // The placement rule solved for the scroll position, with the fraction cut off. Three notches
    // give 1.1^3 = 1.331; the left edge, 380 pixels left of the cursor, moves to 400 - 505.78 =
    // -105.78, so scroll_x is trunc(125.78) = 125.
    EXPECT_EQ(in.scroll_x, std::trunc(20 - in.translate_x - 0 * in.scale));
    EXPECT_EQ(in.scroll_y, std::trunc(20 - in.translate_y + 500 * in.scale));
    EXPECT_GT(in.scroll_x, 0);
    EXPECT_GT(in.scroll_y, 0);
    // The translation is the zoom's own, not the placement rule's.
    EXPECT_EQ(in.translate_x, 400 - under.x * in.scale);
    EXPECT_EQ(in.translate_y, 300 + under.y * in.scale);

    // Zooming out about a point right of the left edge moves that edge right of the margin
    // while the scroll position stays 0; the next scroll puts it back.
    ViewTransform out = fitted(rectangle_1000_by_500);
    // Two notches out divide distances from the cursor by 1.21: the left edge goes from 20 to 600
    // - 580 / 1.21, about 120.7. The rule would give a scroll position near -100, which zoom holds
    // at 0.
    ASSERT_TRUE(out.zoom(-240, 120, 600, 300));
    EXPECT_EQ(out.scroll_x, 0);
    EXPECT_EQ(out.scroll_y, 0);
    EXPECT_GT(out.world2screen(0, 500).first, 20);
    out.set_scrx(0);
    EXPECT_EQ(out.world2screen(0, 500).first, 20);
    out.set_scry(7);
    EXPECT_EQ(out.world2screen(0, 500).second, 13);
}

TEST(ViewScroll, TruncatesAndAppliesThePlacementRule) {
    ViewTransform view = fitted(rectangle_1000_by_500);
    view.set_scrx(12.9);
    // Truncation goes towards zero, so -3.7 becomes -3 and not -4. The setters let a negative
    // position stand, unlike pan.
    view.set_scry(-3.7);
    EXPECT_EQ(view.scroll_x, 12);
    EXPECT_EQ(view.scroll_y, -3);
    EXPECT_EQ(view.translate_x, 20 - 12 - 0 * view.scale);
    EXPECT_EQ(view.translate_y, 20 + 3 + 500 * view.scale);
}

TEST(ViewPan, ScrollNeverNegativeAndWithoutUpperLimit) {
    ViewTransform view = fitted(rectangle_1000_by_500);
    // The first pair is the scroll position the drag starts from and the second the mouse
    // movement, which is subtracted: 10 - 25 = -15 is held at 0, and 10 + 40 = 50.
    view.pan(10, 10, 25, -40);  // mouse moved right 25, up 40
    EXPECT_EQ(view.scroll_x, 0);
    EXPECT_EQ(view.scroll_y, 50);
    EXPECT_EQ(view.world2screen(0, 500), std::make_pair(20, -30));
    view.pan(0, 0, -100000, -200000);
    EXPECT_EQ(view.scroll_x, 100000);
    EXPECT_EQ(view.scroll_y, 200000);
}

TEST(ViewReCalc, KeepsScaleAndScrollAndRecomputesExtents) {
    ViewTransform view = fitted(rectangle_1000_by_500);
    view.set_scrx(30);
    view.set_scry(40);
    const double scale = view.scale;
    // The new path is smaller and lies elsewhere, yet scale and scroll stay; only the extents, the
    // content size and the translation follow it.
    view.re_calc({Path{{{100, 100}, {300, 100}}, false}});
    EXPECT_EQ(view.scale, scale);
    EXPECT_EQ(view.scroll_x, 30);
    EXPECT_EQ(view.scroll_y, 40);
    EXPECT_EQ(view.extents(), (Extents{100, 100, 300, 100}));
    EXPECT_EQ(view.content_w, 200 * scale);
    // A zero extent counts as 1e-9 here, not as 1 as in fit: no scale is derived from it, so the
    // content is practically flat.
    EXPECT_EQ(view.content_h, 1e-9 * scale);
    EXPECT_EQ(view.translate_x, 20 - 30 - 100 * scale);
    EXPECT_EQ(view.translate_y, 20 - 40 + 100 * scale);

    for (const PathList& empty : {PathList{}, PathList{Path{{}, true}}}) {
        view.re_calc(empty);
        EXPECT_EQ(view.extents(), (Extents{0, 0, 0, 0}));
        EXPECT_EQ(view.content_w, 1e-9 * scale);
        // With no points the extents are all 0, which leaves 20 - 30 = -10 from the margin and the
        // kept scroll position.
        EXPECT_EQ(view.translate_x, -10.0);
    }
}
