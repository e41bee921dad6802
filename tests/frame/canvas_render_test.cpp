/*
 * Checks the painted canvas in memory, without a window. The render helper wraps render_canvas
 * with a fixed background and default arguments, so each test names only the paths, overlaps,
 * selection or view it is about. The tests cover the pens and their order, skipped short overlaps,
 * rounding, and paths beyond the image edges. Outside the random scenes, points are given through
 * px in pixel coordinates.
 */
#include "frame/canvas_render.hpp"

#include <gtest/gtest.h>

#include <random>

using namespace dxfclean;
using namespace dxfclean::frame;

namespace {

constexpr Rgb background = rgb(240, 240, 240);

// Pixels equal drawing units; y points down on the screen.
ViewTransform identity_view() {
    ViewTransform view;
    // Scale and translate_x keep their defaults, so the tests count on these being 1 and 0.
    view.translate_y = 0;
    return view;
}

// Cancels the sign change of y in the view: px(5, 10) is painted at pixel (5, 10).
Point px(double x, double y) {
    return {x, -y};
}

RasterImage render(const PathList& paths, const std::vector<OverlapSpan>& overlaps = {},
                   std::optional<std::size_t> selected = std::nullopt,
                   const ViewTransform& view = identity_view(), int w = 60, int h = 40) {
    RasterImage image;
    std::vector<PixelPoint> scratch;
    render_canvas({paths, view, selected, overlaps}, w, h, background, image, scratch);
    return image;
}

int count(const RasterImage& image, Rgb colour) {
    int n = 0;
    for (Rgb p : image.pixels()) n += p == colour;
    return n;
}

}  // namespace

TEST(CanvasRender, PenPerKindInDrawingOrder) {
    const PathList paths{
        Path{{px(5, 10), px(50, 10)}, false},  // open: red
        Path{{px(5, 20), px(50, 20)}, true},   // closed pair: a single black line
        Path{{px(30, 0), px(30, 39)}, false},  // open, crossing both, painted over them
        Path{{px(3, 3)}, false},               // one point: not painted
    };
    const RasterImage image = render(paths);
    EXPECT_EQ(image.pixel(10, 10), pen_open.colour);
    EXPECT_EQ(image.pixel(10, 20), pen_closed.colour);
    EXPECT_EQ(image.pixel(30, 20), pen_open.colour);
    EXPECT_EQ(image.pixel(3, 3), background);

    const RasterImage selected = render(paths, {}, 1);
    EXPECT_EQ(selected.pixel(10, 20), pen_selected.colour);
    EXPECT_EQ(selected.pixel(10, 19), pen_selected.colour);  // two pixels wide
    EXPECT_EQ(selected.pixel(10, 21), background);
    EXPECT_EQ(selected.pixel(30, 20), pen_open.colour);  // the later path stays on top

    EXPECT_EQ(render(paths, {}, 7).pixels(), image.pixels());  // index past the end
}

TEST(CanvasRender, OverlapsOnTopAndSpansWithinAPixelSkipped) {
    const PathList paths{Path{{px(5, 10), px(50, 10)}, false}};
    const RasterImage wide = render(paths, {{px(10, 10), px(20, 10)}}, 0);
    // The overlap replaces the selected pen on rows 9 and 10 and adds row 11; past x = 20 the
    // selected pen remains.
    for (int y = 9; y <= 11; ++y) EXPECT_EQ(wide.pixel(15, y), pen_overlap.colour);
    EXPECT_EQ(wide.pixel(15, 12), background);
    EXPECT_EQ(wide.pixel(25, 10), pen_selected.colour);

    struct Case {
        OverlapSpan span;
        bool drawn;
    };
    // A span is drawn when its ends are more than one pixel apart in x or y after rounding. A
    // diagonal step to (31, 31) is still too short; 30.4 to 31.6 becomes 30 to 32 and is drawn,
    // though only 1.2 units long.
    const Case cases[] = {
        {{px(30, 30), px(31, 31)}, false},    {{px(30, 30), px(30, 30)}, false},
        {{px(30, 30), px(32, 30)}, true},     {{px(30, 30), px(30, 28)}, true},
        {{px(30.4, 30), px(31.6, 30)}, true},  // 30 to 32 after rounding
    };
    for (const Case& c : cases) {
        const RasterImage image = render({}, {c.span});
        EXPECT_EQ(count(image, pen_overlap.colour) > 0, c.drawn);
    }
}

TEST(CanvasRender, RoundsHalvesToEven) {
    ViewTransform view = identity_view();
    view.translate_x = 0.5;
    const PathList paths{Path{{px(10, 5), px(10, 30)}, false}, Path{{px(11, 5), px(11, 30)}, true}};
    const RasterImage image = render(paths, {}, std::nullopt, view);
    // Halves go to the even neighbour: 10.5 to 10 and 11.5 to 12, which leaves column 11 between
    // the two lines empty.
    EXPECT_EQ(image.pixel(10, 20), pen_open.colour);  // 10.5
    EXPECT_EQ(image.pixel(11, 20), background);
    EXPECT_EQ(image.pixel(12, 20), pen_closed.colour);  // 11.5
}

TEST(CanvasRender, PathsOffTheImageChangeNothing) {
    // Large random scenes, rendered whole and shifted so that most of them lies outside.
    std::mt19937 rng(9);
    std::uniform_real_distribution<double> c(-300, 300);
    PathList paths;
    std::vector<OverlapSpan> overlaps;
    for (int i = 0; i < 300; ++i) {
        Path p;
        for (int k = 0; k < 5; ++k) p.points.push_back({c(rng), c(rng)});
        p.closed = i % 2 == 0;
        paths.push_back(p);
        overlaps.push_back({{c(rng), c(rng)}, {c(rng), c(rng)}});
    }
    for (int shift = -700; shift <= 700; shift += 70) {
        ViewTransform view;
        view.translate_x = shift;
        view.translate_y = -shift / 2.0;
        const RasterImage small = render(paths, overlaps, 4, view, 60, 40);
        ViewTransform big_view = view;
        // The shifted scene lies between 0 and 2000 in x, so its points are inside the 2100 x 2100
        // image at every shift. 1000 is a whole and even number, so halves round the same way in
        // both views.
        big_view.translate_x += 1000;
        big_view.translate_y += 1000;
        const RasterImage big = render(paths, overlaps, 4, big_view, 2100, 2100);
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 60; ++x)
                ASSERT_EQ(small.pixel(x, y), big.pixel(x + 1000, y + 1000));
        }
    }
}
