/*
 * Checks the line drawing of RasterImage pixel by pixel. The helpers draw into a white image and
 * collect the inked pixels as a set of (x, y), so whole shapes compare at once. Exact sets pin
 * down the small cases; random lines cover drawing in both directions and clipping, the latter by
 * comparing a small image with the same place in a large one.
 */
#include "frame/canvas_raster.hpp"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <utility>

using dxfclean::frame::PixelPoint;
using dxfclean::frame::RasterImage;
using dxfclean::frame::Rgb;

namespace {

constexpr Rgb white = 0xFFFFFF;
constexpr Rgb ink = 0x112233;

std::set<std::pair<int, int>> inked(const RasterImage& image) {
    std::set<std::pair<int, int>> out;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) == ink) out.insert({x, y});
        }
    }
    return out;
}

std::set<std::pair<int, int>> line_pixels(PixelPoint a, PixelPoint b, int width = 1) {
    RasterImage image;
    // A pixel outside the 40 x 40 image does not show in the set, so only the visible part is
    // compared.
    image.reset(40, 40, white);
    image.draw_line(a, b, ink, width);
    return inked(image);
}

}  // namespace

TEST(RasterLine, OnePixelPerStepNearestToTheLine) {
    using Pixels = std::set<std::pair<int, int>>;
    EXPECT_EQ(line_pixels({2, 5}, {6, 5}), (Pixels{{2, 5}, {3, 5}, {4, 5}, {5, 5}, {6, 5}}));
    EXPECT_EQ(line_pixels({7, 9}, {7, 6}), (Pixels{{7, 6}, {7, 7}, {7, 8}, {7, 9}}));
    EXPECT_EQ(line_pixels({0, 0}, {3, 3}), (Pixels{{0, 0}, {1, 1}, {2, 2}, {3, 3}}));
    // At x = 2 the line is at y = 0.5, halfway; the tie goes to row 1 here.
    EXPECT_EQ(line_pixels({0, 0}, {4, 1}), (Pixels{{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}}));
    EXPECT_EQ(line_pixels({5, 5}, {5, 5}), (Pixels{{5, 5}}));
}

TEST(RasterLine, SamePixelsInBothDirections) {
    std::mt19937 rng(3);
    std::uniform_int_distribution<int> c(-5, 45);
    for (int i = 0; i < 2000; ++i) {
        const PixelPoint a{c(rng), c(rng)}, b{c(rng), c(rng)};
        // Seen from the other end, a halfway point leans the opposite way, so ties settled by
        // direction would fail here.
        ASSERT_EQ(line_pixels(a, b), line_pixels(b, a));
        ASSERT_EQ(line_pixels(a, b, 3), line_pixels(b, a, 3));
    }
}

TEST(RasterLine, WidePensCoverSquaresAroundEachPixel) {
    using Pixels = std::set<std::pair<int, int>>;
    // Width 2 adds the column to the left and the row above each pixel, hence x from 2 and y from
    // 9.
    EXPECT_EQ(line_pixels({3, 10}, {5, 10}, 2),
              (Pixels{{2, 9}, {3, 9}, {4, 9}, {5, 9}, {2, 10}, {3, 10}, {4, 10}, {5, 10}}));
    const Pixels three = line_pixels({10, 10}, {10, 10}, 3);
    EXPECT_EQ(three.size(), 9u);
    EXPECT_TRUE(three.count({9, 9}) && three.count({11, 11}));
}

TEST(RasterLine, ClippingKeepsThePixelsInsideTheImage) {
    // The same lines drawn in a large image and in a small window of it.
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> far(-3000, 3000);
    for (int i = 0; i < 3000; ++i) {
        const PixelPoint a{far(rng), far(rng)}, b{far(rng) / 20, far(rng) / 20};
        const int width = 1 + i % 3;
        RasterImage big, small;
        big.reset(400, 400, white);
        small.reset(40, 30, white);
        big.draw_line({a.x + 200, a.y + 200}, {b.x + 200, b.y + 200}, ink, width);
        small.draw_line(a, b, ink, width);
        for (int y = 0; y < 30; ++y) {
            for (int x = 0; x < 40; ++x) {
                ASSERT_EQ(small.pixel(x, y), big.pixel(x + 200, y + 200)) << i;
            }
        }
    }
    RasterImage image;
    image.reset(10, 10, white);
    // These spans do not fit in 32 signed bits: the first is 4000000000 long.
    image.draw_line({-2000000000, 5}, {2000000000, 5}, ink, 1);
    image.draw_line({5, -2147483647 - 1}, {5, 2147483647}, ink, 3);
    EXPECT_EQ(image.pixel(0, 5), ink);
    EXPECT_EQ(image.pixel(6, 0), ink);
}

TEST(RasterLine, ClosedRunsReturnToTheStart) {
    const PixelPoint corner[] = {{1, 1}, {8, 1}, {8, 8}};
    RasterImage open, closed;
    open.reset(10, 10, white);
    closed.reset(10, 10, white);
    open.draw_lines(corner, 3, false, ink, 1);
    closed.draw_lines(corner, 3, true, ink, 1);
    // Only the closing line from (8, 8) to (1, 1) passes through (4, 4).
    EXPECT_EQ(open.pixel(4, 4), white);
    EXPECT_EQ(closed.pixel(4, 4), ink);
}
