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
    if (n == 2) {  // the single LINE, by far the most common path in some drawings
        image.draw_line(to_pixel(view, path.points[0]), to_pixel(view, path.points[1]), pen.colour,
                        pen.width);
        return;  // closed or not: the way back covers the same pixels
    }
    if (points.size() < n) points.resize(n);  // only ever grows: no work per path
    for (std::size_t i = 0; i < n; ++i) points[i] = to_pixel(view, path.points[i]);
    image.draw_lines(points.data(), n, path.closed, pen.colour, pen.width);
}

}  // namespace

void render_canvas(const CanvasScene& scene, int width, int height, Rgb background,
                   RasterImage& image, std::vector<PixelPoint>& points) {
    image.reset(width, height, background);
    for (std::size_t i = 0; i < scene.paths.size(); ++i) {
        // The points of each path are an allocation of their own: fetch ahead.
        if (i + 8 < scene.paths.size()) __builtin_prefetch(scene.paths[i + 8].points.data());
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
