#include "frame/canvas_painter.hpp"

#include <algorithm>

namespace dxfclean::frame {

void CanvasPainter::paint(wxDC& dc, const CanvasScene& scene, wxSize size,
                          const wxColour& background) {
    dc.SetBackground(wxBrush(background));
    dc.Clear();
    const int w = std::max(size.x, 0), h = std::max(size.y, 0);
    if (w == 0 || h == 0) return;
    render_canvas(scene, w, h, rgb(background.Red(), background.Green(), background.Blue()), image_,
                  points_);
    if (!rgb_.IsOk() || rgb_.GetWidth() != w || rgb_.GetHeight() != h) rgb_.Create(w, h, false);
    unsigned char* out = rgb_.GetData();
    for (const Rgb px : image_.pixels()) {
        *out++ = static_cast<unsigned char>(px >> 16);
        *out++ = static_cast<unsigned char>(px >> 8);
        *out++ = static_cast<unsigned char>(px);
    }
    dc.DrawBitmap(wxBitmap(rgb_), 0, 0, false);
}

}  // namespace dxfclean::frame
