#pragma once
// The canvas's pixels. Lines are rasterised here rather than stroked by the toolkit: its
// antialiased path stroking needs about a second for a drawing of a million segments, while a
// solid pen of one to three pixels needs nothing more than a stepped line.
//
// A line of width 1 covers, along its major axis, one pixel per step: the pixel nearest to the
// exact line, a half going toward the larger minor coordinate, counted from the end point with the
// smaller major coordinate (so both directions give the same pixels). A line of width w covers the
// w x w squares whose top-left corner is w / 2 (integer division) up and left of those pixels.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace dxfclean::frame {

struct PixelPoint {
    int x = 0;
    int y = 0;
    bool operator==(const PixelPoint&) const = default;
};

// 0xRRGGBB
using Rgb = std::uint32_t;
constexpr Rgb rgb(unsigned r, unsigned g, unsigned b) {
    return (r << 16) | (g << 8) | b;
}

class RasterImage {
  public:
    // Resizes (keeping the allocation where it can) and fills with `background`.
    void reset(int width, int height, Rgb background);

    int width() const { return width_; }
    int height() const { return height_; }
    Rgb pixel(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
    const std::vector<Rgb>& pixels() const { return pixels_; }

    void draw_line(PixelPoint a, PixelPoint b, Rgb colour, int width);
    // Connected lines through pts; a closed run also goes from the last point back to the first.
    void draw_lines(const PixelPoint* pts, std::size_t n, bool closed, Rgb colour, int width);

    // True when nothing of a line of this width through points inside [lo, hi] can land in
    // the image.
    bool outside(PixelPoint lo, PixelPoint hi, int width) const;

  private:
    bool inside(PixelPoint p) const {
        return p.x >= 0 && p.y >= 0 && p.x < width_ && p.y < height_;
    }
    void thin_line(PixelPoint a, PixelPoint b, Rgb colour);
    void thin_line_inside(PixelPoint a, PixelPoint b, Rgb colour);
    void wide_line(PixelPoint a, PixelPoint b, Rgb colour, int width);
    template <class Plot>
    void walk_line(PixelPoint a, PixelPoint b, int pad, Plot plot) const;

    int width_ = 0;
    int height_ = 0;
    std::vector<Rgb> pixels_;
};

}  // namespace dxfclean::frame
