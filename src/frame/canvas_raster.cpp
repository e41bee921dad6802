#include "frame/canvas_raster.hpp"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace dxfclean::frame {

namespace {

using i64 = std::int64_t;
using i128 = __int128;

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
    const i64 first = std::max(a_major, i64{-pad});
    const i64 last = std::min(b_major, extent - 1 + pad);
    if (first > last) return;
    const i64 d_major = b_major - a_major;
    const i64 d_minor = b_minor - a_minor;
    if (d_major == 0) {
        plot(first, a_minor);
        return;
    }
    // minor(m) = a_minor + floor((2 (m - a_major) d_minor + d_major) / (2 d_major))
    const i64 den = 2 * d_major;
    const i128 num = i128{2} * (first - a_major) * d_minor + d_major;
    const i128 q = floor_div(num, den);
    i64 minor = a_minor + static_cast<i64>(q);
    i64 rem = static_cast<i64>(num - q * den);  // 0 <= rem < den
    const i64 step = 2 * d_minor;              // |step| <= den
    for (i64 m = first;; ++m) {
        plot(m, minor);
        if (m == last) break;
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

void RasterImage::thin_line(PixelPoint a, PixelPoint b, Rgb colour) {
    Rgb* px = pixels_.data();
    const i64 w = width_, h = height_;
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
    auto stamp = [&](i64 x, i64 y) {
        const i64 x0 = std::max(x - back, i64{0}), x1 = std::min(x - back + width, w);
        const i64 y0 = std::max(y - back, i64{0}), y1 = std::min(y - back + width, h);
        for (i64 yy = y0; yy < y1; ++yy) {
            for (i64 xx = x0; xx < x1; ++xx) px[yy * w + xx] = colour;
        }
    };
    if (std::abs(i64{b.x} - a.x) >= std::abs(i64{b.y} - a.y)) {
        walk_line(a, b, width, [&](i64 x, i64 y) { stamp(x, y); });
    } else {
        walk_line(a, b, width, [&](i64 y, i64 x) { stamp(x, y); });
    }
}

void RasterImage::draw_line(PixelPoint a, PixelPoint b, Rgb colour, int width) {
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
    for (std::size_t i = 0; i + 1 < n; ++i) draw_line(pts[i], pts[i + 1], colour, width);
    if (closed && n >= 2) draw_line(pts[n - 1], pts[0], colour, width);
}

}  // namespace dxfclean::frame
