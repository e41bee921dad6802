#pragma once
// What the canvas shows, rendered into pixels: every path of two or more points with the pen of its
// kind (the selected path with its own pen, in its place in the order), then the overlap spans on
// top.

#include <cstddef>
#include <optional>
#include <vector>

#include "frame/canvas_raster.hpp"
#include "frame/view_transform.hpp"
#include "model/geometry.hpp"

namespace dxfclean::frame {

struct CanvasPen {
    Rgb colour;
    int width;
};

inline constexpr CanvasPen pen_open{rgb(255, 0, 0), 1};
inline constexpr CanvasPen pen_closed{rgb(0, 0, 0), 1};
inline constexpr CanvasPen pen_selected{rgb(0, 120, 255), 2};
inline constexpr CanvasPen pen_overlap{rgb(0, 0, 255), 3};

struct CanvasScene {
    const PathList& paths;
    const ViewTransform& view;
    std::optional<std::size_t> selected;
    const std::vector<OverlapSpan>& overlaps;
};

// Fills `image` (width x height) with `background` and draws the scene on it. `points` is scratch
// space, kept by the caller so that repaints do not allocate.
void render_canvas(const CanvasScene& scene, int width, int height, Rgb background,
                   RasterImage& image, std::vector<PixelPoint>& points);

}  // namespace dxfclean::frame
