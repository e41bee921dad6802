/*
 * Keeps the scale, translation, scroll positions and content size of a view in step. Fitting,
 * recalculating, panning and scrolling set the scroll positions and derive the translation from
 * them; zooming and centring set the translation first and derive the scroll positions. Drawing y
 * grows upwards and screen y downwards, so the top edge is anchored at maxy.
 */
#include "frame/view_transform.hpp"

#include <algorithm>
#include <cmath>

namespace dxfclean::frame {

int trunc_to_int(double v) {
    return saturate_to_int(std::trunc(v));
}

std::pair<double, double> fit_sides(const Extents& box) {
    double dx = box.maxx - box.minx;
    double dy = box.maxy - box.miny;
    if (dx == 0) dx = 1.0;
    if (dy == 0) dy = 1.0;
    return {dx, dy};
}

// The tighter side decides and a tenth of it stays free: a box of 100 x 50 in 400 x 300 pixels
// gives min(4, 6) * 0.9 = 3.6.
double fit_scale(const Extents& box, int w, int h) {
    const auto [dx, dy] = fit_sides(box);
    return std::min(w / dx, h / dy) * 0.9;
}

// With both scroll positions at 0, minx lands on margin_left and maxy on margin_top.
void ViewTransform::apply_placement() {
    translate_x = margin_left - scroll_x - minx * scale;
    translate_y = margin_top - scroll_y + maxy * scale;
}

bool ViewTransform::fit(const PathList& paths, int w, int h) {
    if (w <= 0 || h <= 0) return false;
    const auto box = bounding_box(paths);
    if (!box) return false;
    minx = box->minx;
    miny = box->miny;
    maxx = box->maxx;
    maxy = box->maxy;
    const auto [dx, dy] = fit_sides(extents());
    scale = fit_scale(extents(), w, h);
    content_w = dx * scale;
    content_h = dy * scale;
    // The fitted content is at most 0.9 of the client area, so the difference is negative and the
    // position becomes 0.
    scroll_x = std::max(trunc_to_int((content_w - w) / 2), 0);
    scroll_y = std::max(trunc_to_int((content_h - h) / 2), 0);
    apply_placement();
    return true;
}

void ViewTransform::re_calc(const PathList& paths) {
    const Extents box = extents_or_zero(paths);
    minx = box.minx;
    miny = box.miny;
    maxx = box.maxx;
    maxy = box.maxy;
    // The lower bound keeps the content size above zero for a flat or empty drawing.
    content_w = std::max(maxx - minx, 1e-9) * scale;
    content_h = std::max(maxy - miny, 1e-9) * scale;
    apply_placement();
}

void ViewTransform::set_scrx(double pos) {
    scroll_x = trunc_to_int(pos);
    translate_x = margin_left - scroll_x - minx * scale;
}

void ViewTransform::set_scry(double pos) {
    scroll_y = trunc_to_int(pos);
    translate_y = margin_top - scroll_y + maxy * scale;
}

bool ViewTransform::zoom(double rotation, double wheel_delta, double sx, double sy) {
    // A notch size of 0 would make the factor infinite or undefined.
    if (rotation == 0 || wheel_delta == 0) return false;
    // One notch is a factor of 1.1; a rotation of 240 with a notch of 120 gives 1.21.
    const double factor = std::pow(1.1, rotation / wheel_delta);
    // Must be taken before the scale changes; the new translation then puts this same point back
    // under the cursor.
    const Point under_cursor = screen2world(sx, sy);
    scale = scale * factor;
    content_w = (maxx - minx) * scale;
    content_h = (maxy - miny) * scale;
    translate_x = sx - under_cursor.x * scale;
    translate_y = sy + under_cursor.y * scale;
    scroll_from_translation();
    return true;
}

void ViewTransform::centre_on(Point p, double new_scale, int w, int h) {
    scale = new_scale;
    content_w = (maxx - minx) * scale;
    content_h = (maxy - miny) * scale;
    translate_x = w / 2.0 - p.x * scale;
    translate_y = h / 2.0 + p.y * scale;
    scroll_from_translation();
}

// Solves apply_placement for the scroll positions: margin 20, translate_x -100 and minx 0 give
// 120.
void ViewTransform::scroll_from_translation() {
    // The translation stays where it is even where a scroll position is raised to 0.
    scroll_x = std::max(trunc_to_int(margin_left - translate_x - minx * scale), 0);
    scroll_y = std::max(trunc_to_int(margin_top - translate_y + maxy * scale), 0);
}

// Offsets count from the start of the pan, so truncation does not add up over many mouse moves.
// From 50, dx = 30 gives 20 and dx = 80 gives 0.
void ViewTransform::pan(int start_scroll_x, int start_scroll_y, double dx, double dy) {
    scroll_x = std::max(trunc_to_int(start_scroll_x - dx), 0);
    scroll_y = std::max(trunc_to_int(start_scroll_y - dy), 0);
    apply_placement();
}

}  // namespace dxfclean::frame
