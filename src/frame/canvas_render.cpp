#include "frame/canvas_render.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace dxfclean::frame {

namespace {

PixelPoint to_pixel(const ViewTransform& view, const Point& p) {
    const auto [x, y] = view.world2screen(p.x, p.y);
    return {x, y};
}

void draw_path(const Path& path, CanvasPen pen, const ViewTransform& view, RasterImage& image,
               std::vector<PixelPoint>& points) {
    const std::size_t n = path.points.size();
    points.resize(n);
    PixelPoint lo = to_pixel(view, path.points[0]);
    PixelPoint hi = lo;
    for (std::size_t i = 0; i < n; ++i) {
        const PixelPoint p = to_pixel(view, path.points[i]);
        points[i] = p;
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    // A path wholly off the image would draw nothing anyway.
    if (image.outside(lo, hi, pen.width)) return;
    image.draw_lines(points.data(), n, path.closed, pen.colour, pen.width);
}

}  // namespace

void render_canvas(const CanvasScene& scene, int width, int height, Rgb background,
                   RasterImage& image, std::vector<PixelPoint>& points) {
    image.reset(width, height, background);
    for (std::size_t i = 0; i < scene.paths.size(); ++i) {
        const Path& path = scene.paths[i];
        if (path.points.size() < 2) continue;
        const CanvasPen pen = scene.selected == i ? pen_selected
                              : path.closed       ? pen_closed
                                                  : pen_open;
        draw_path(path, pen, scene.view, image, points);
    }
    for (const OverlapSpan& span : scene.overlaps) {
        const PixelPoint a = to_pixel(scene.view, span.start);
        const PixelPoint b = to_pixel(scene.view, span.end);
        // A span within one pixel in both directions is not worth a mark.
        if (std::llabs(std::int64_t{a.x} - b.x) < 2 && std::llabs(std::int64_t{a.y} - b.y) < 2) {
            continue;
        }
        image.draw_line(a, b, pen_overlap.colour, pen_overlap.width);
    }
}

}  // namespace dxfclean::frame
