/*
 * Steps lines through pixels_, which holds the rows one after the other. draw_line and draw_lines
 * first reject what cannot touch the image, then send thin lines that lie wholly inside to an
 * unchecked loop. Other lines go through walk_line, which clips along the major axis and leaves
 * the minor one to the function it calls. Both loops use the same integer stepping, so a line
 * keeps its pixels when panning moves it across the edge.
 */
#include "frame/canvas_raster.hpp"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace dxfclean::frame {

namespace {

using i64 = std::int64_t;
using i128 = __int128;

// C++ division rounds toward zero: -7 / 2 gives -3 with a remainder, which is lowered to -4.
i128 floor_div(i128 num, i128 den) {  // den > 0
    i128 q = num / den;
    if (num % den != 0 && num < 0) --q;
    return q;
}

}  // namespace

void RasterImage::reset(int width, int height, Rgb background) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    pixels_.assign(static_cast<std::size_t>(width_) * height_, background);
}

bool RasterImage::outside(PixelPoint lo, PixelPoint hi, int width) const {
    // The full width is more than a square reaches to either side of its pixel, so the test may
    // keep a line that misses but drops none that shows. 64 bits keep the sums from overflowing.
    const i64 pad = width;
    return hi.x + pad < 0 || hi.y + pad < 0 || lo.x - pad >= width_ || lo.y - pad >= height_;
}

// Calls plot(major, minor) for every pixel of the thin line whose major coordinate lies within
// the image widened by pad; the caller checks the minor coordinate.
template <class Plot>
void RasterImage::walk_line(PixelPoint a, PixelPoint b, int pad, Plot plot) const {
    const bool x_major = std::abs(i64{b.x} - a.x) >= std::abs(i64{b.y} - a.y);
    i64 a_major = x_major ? a.x : a.y, a_minor = x_major ? a.y : a.x;
    i64 b_major = x_major ? b.x : b.y, b_minor = x_major ? b.y : b.x;
    if (b_major < a_major) {
        std::swap(a_major, b_major);
        std::swap(a_minor, b_minor);
    }
    const i64 extent = x_major ? width_ : height_;
    // Limits the steps to the image's size, however long the line: from -1000 to 2000 across 800
    // pixels with no pad, only 0 to 799 are visited.
    const i64 first = std::max(a_major, i64{-pad});
    const i64 last = std::min(b_major, extent - 1 + pad);
    if (first > last) return;
    const i64 d_major = b_major - a_major;
    const i64 d_minor = b_minor - a_minor;
    // Only when both ends are the same pixel; den would be 0 below.
    if (d_major == 0) {
        plot(first, a_minor);
        return;
    }
    // minor(m) = a_minor + floor((2 (m - a_major) d_minor + d_major) / (2 d_major))
    const i64 den = 2 * d_major;
    // Starting the remainder at half of den rounds to the nearest pixel. From (0, 0) to (4, 2),
    // den is 8 and step 4, and y runs 0, 1, 1, 2, 2.
    i64 minor = a_minor;
    i64 rem = d_major;       // 0 <= rem < den
    if (first != a_major) {  // clipped: start part-way along the line
        // Each difference can need 33 bits, so twice their product may not fit in 64. Rounding
        // down also for negative slopes keeps rem within 0 to den - 1, as the loop expects.
        const i128 num = i128{2} * (first - a_major) * d_minor + d_major;
        const i128 q = floor_div(num, den);
        minor += static_cast<i64>(q);
        rem = static_cast<i64>(num - q * den);
    }
    const i64 step = 2 * d_minor;  // |step| <= den
    for (i64 m = first;; ++m) {
        plot(m, minor);
        if (m == last) break;
        // As step is no larger than den either way, one correction brings rem back into range.
        rem += step;
        if (rem >= den) {
            rem -= den;
            ++minor;
        } else if (rem < 0) {
            rem += den;
            --minor;
        }
    }
}

// Both ends inside the image: no clipping, no bounds checks. Same pixels as walk_line.
void RasterImage::thin_line_inside(PixelPoint a, PixelPoint b, Rgb colour) {
    const bool x_major = std::abs(b.x - a.x) >= std::abs(b.y - a.y);
    if (x_major ? b.x < a.x : b.y < a.y) std::swap(a, b);
    const int d_major = x_major ? b.x - a.x : b.y - a.y;
    const int d_minor = x_major ? b.y - a.y : b.x - a.x;
    // One step in x is the next element, one in y a whole row. Between two ends inside the image
    // the pointer stays in their box, which is why both must be inside.
    const std::ptrdiff_t major_step = x_major ? 1 : width_;
    const std::ptrdiff_t minor_step = x_major ? width_ : 1;
    Rgb* p = pixels_.data() + static_cast<std::ptrdiff_t>(a.y) * width_ + a.x;
    *p = colour;
    const int den = 2 * d_major, step = 2 * d_minor;
    int rem = d_major;
    for (int m = 0; m < d_major; ++m) {
        p += major_step;
        rem += step;
        if (rem >= den) {
            rem -= den;
            p += minor_step;
        } else if (rem < 0) {
            rem += den;
            p -= minor_step;
        }
        *p = colour;
    }
}

void RasterImage::thin_line(PixelPoint a, PixelPoint b, Rgb colour) {
    if (inside(a) && inside(b)) {
        thin_line_inside(a, b, colour);
        return;
    }
    Rgb* px = pixels_.data();
    const i64 w = width_, h = height_;
    // Must choose the axis as walk_line does, ties going to x, because the callbacks take the
    // major coordinate first and would otherwise mix up x and y.
    if (std::abs(i64{b.x} - a.x) >= std::abs(i64{b.y} - a.y)) {
        walk_line(a, b, 0, [&](i64 x, i64 y) {
            if (y >= 0 && y < h) px[y * w + x] = colour;
        });
    } else {
        walk_line(a, b, 0, [&](i64 y, i64 x) {
            if (x >= 0 && x < w) px[y * w + x] = colour;
        });
    }
}

void RasterImage::wide_line(PixelPoint a, PixelPoint b, Rgb colour, int width) {
    Rgb* px = pixels_.data();
    const i64 w = width_, h = height_, back = width / 2;
    // Fills the square for one pixel of the line, cut to the image; the upper bounds are
    // exclusive. Width 3 covers x - 1 to x + 1, width 2 covers x - 1 and x.
    auto stamp = [&](i64 x, i64 y) {
        const i64 x0 = std::max(x - back, i64{0}), x1 = std::min(x - back + width, w);
        const i64 y0 = std::max(y - back, i64{0}), y1 = std::min(y - back + width, h);
        for (i64 yy = y0; yy < y1; ++yy) {
            for (i64 xx = x0; xx < x1; ++xx) px[yy * w + xx] = colour;
        }
    };
    if (std::abs(i64{b.x} - a.x) >= std::abs(i64{b.y} - a.y)) {
        // Padded by the width, since a pixel just outside the image can have part of its square
        // inside.
        walk_line(a, b, width, [&](i64 x, i64 y) { stamp(x, y); });
    } else {
        walk_line(a, b, width, [&](i64 y, i64 x) { stamp(x, y); });
    }
}

void RasterImage::draw_line(PixelPoint a, PixelPoint b, Rgb colour, int width) {
    if (width == 1 && inside(a) && inside(b)) {
        thin_line_inside(a, b, colour);
        return;
    }
    const PixelPoint lo{std::min(a.x, b.x), std::min(a.y, b.y)};
    const PixelPoint hi{std::max(a.x, b.x), std::max(a.y, b.y)};
    if (width < 1 || outside(lo, hi, width)) return;
    if (width == 1) {
        thin_line(a, b, colour);
    } else {
        wide_line(a, b, colour, width);
    }
}

void RasterImage::draw_lines(const PixelPoint* pts, std::size_t n, bool closed, Rgb colour,
                             int width) {
    if (n == 0 || width < 1) return;
    // One box for the whole run lets a single test reject it, or prove every point inside so that
    // no segment needs a check.
    PixelPoint lo = pts[0], hi = pts[0];
    for (std::size_t i = 1; i < n; ++i) {
        lo = {std::min(lo.x, pts[i].x), std::min(lo.y, pts[i].y)};
        hi = {std::max(hi.x, pts[i].x), std::max(hi.y, pts[i].y)};
    }
    if (outside(lo, hi, width)) return;
    if (width == 1 && lo.x >= 0 && lo.y >= 0 && hi.x < width_ && hi.y < height_) {
        // The common case of a drawing fitted to the window.
        for (std::size_t i = 0; i + 1 < n; ++i) thin_line_inside(pts[i], pts[i + 1], colour);
        if (closed && n >= 2) thin_line_inside(pts[n - 1], pts[0], colour);
        return;
    }
    // Each segment is tested again by itself, so those out of view cost little. A single point
    // draws nothing, even in a closed run.
    for (std::size_t i = 0; i + 1 < n; ++i) draw_line(pts[i], pts[i + 1], colour, width);
    if (closed && n >= 2) draw_line(pts[n - 1], pts[0], colour, width);
}

}  // namespace dxfclean::frame
