#pragma once
// The canvas's view: drawing units to pixels and back, fitting, scrolling and wheel zoom. Plain
// arithmetic with no window behind it; the canvas feeds it client sizes and mouse positions.

#include <climits>
#include <cmath>
#include <utility>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "model/bbox.hpp"
#include "model/geometry.hpp"

namespace dxfclean::frame {

// std::nearbyint in the default rounding mode (halves to the even neighbour), without the library
// call: painting and picking round millions of coordinates. Adding 2^52 leaves no fraction bits, so
// the addition itself rounds.
inline double round_half_even(double v) {
    constexpr double two52 = 4503599627370496.0;
    const double a = std::fabs(v);
    if (!(a < two52)) return v;  // already whole, infinite or not a number
    return std::copysign((a + two52) - two52, v);
}

// Saturated to the int range; not-a-number gives 0.
inline int saturate_to_int(double v) {
    if (v != v) return 0;
    if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
    if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
    return static_cast<int>(v);
}

// The pixel of a screen coordinate: nearest integer, halves to even.
inline int round_to_pixel(double v) {
#if defined(__SSE2__)
    // The conversion instruction rounds in the current mode, halves to even by default.
    if (v > -2147483648.0 && v < 2147483647.0) return _mm_cvtsd_si32(_mm_set_sd(v));
#endif
    return saturate_to_int(round_half_even(v));
}

// Toward zero, saturated to the int range; not-a-number gives 0.
int trunc_to_int(double v);

// Width and height of a box as fitting sees them: a side of exactly 0 counts as 1.
std::pair<double, double> fit_sides(const Extents& box);
// The scale at which fitting puts `box` into a client area of w x h pixels.
double fit_scale(const Extents& box, int w, int h);

class ViewTransform {
  public:
    double scale = 1.0;  // pixels per drawing unit
    double translate_x = 0.0;
    double translate_y = 0.0;
    int scroll_x = 0;
    int scroll_y = 0;
    int margin_left = 20;
    int margin_top = 20;
    // Extents as last computed by fit or re_calc; they may no longer enclose the drawing.
    double minx = 0.0, miny = 0.0, maxx = 0.0, maxy = 0.0;
    double content_w = 0.0, content_h = 0.0;

    double screen_x(double x) const { return x * scale + translate_x; }
    double screen_y(double y) const { return -y * scale + translate_y; }
    std::pair<int, int> world2screen(double x, double y) const {
        return {round_to_pixel(screen_x(x)), round_to_pixel(screen_y(y))};
    }
    Point screen2world(double sx, double sy) const {
        return {(sx - translate_x) / scale, -(sy - translate_y) / scale};
    }
    Extents extents() const { return {minx, miny, maxx, maxy}; }

    // Translation from the scroll positions and margins.
    void apply_placement();

    // Fits the drawing into a client area of w x h pixels with the scroll positions at 0. Returns
    // false, changing nothing, for an empty client area or a drawing without points.
    bool fit(const PathList& paths, int w, int h);

    // Extents and content size from the drawing, translation by placement; scale and scroll
    // positions stay.
    void re_calc(const PathList& paths);

    void set_scrx(double pos);
    void set_scry(double pos);

    // Wheel zoom about the cursor (sx, sy). Returns false, changing nothing, when the rotation or
    // the notch size is 0.
    bool zoom(double rotation, double wheel_delta, double sx, double sy);

    // Pan: scroll positions from where the pan started minus the mouse offset, never negative.
    void pan(int start_scroll_x, int start_scroll_y, double dx, double dy);

    // Puts drawing point `p` at the middle of a client area of w x h pixels at `new_scale`. As
    // after a wheel zoom, the content size follows from the stored extents and the scroll
    // positions from the translation, never negative.
    void centre_on(Point p, double new_scale, int w, int h);

  private:
    void scroll_from_translation();
};

}  // namespace dxfclean::frame
