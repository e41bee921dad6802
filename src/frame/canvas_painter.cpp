/*
 * Renders the scene into image_, copies that into bitmap_ and draws the bitmap at the origin. All
 * three buffers are members and are reused by the next paint.
 */
#include "frame/canvas_painter.hpp"

#include <wx/rawbmp.h>

#include <algorithm>

namespace dxfclean::frame {

void CanvasPainter::paint(wxDC& dc, const CanvasScene& scene, wxSize size,
                          const wxColour& background) {
    dc.SetBackground(wxBrush(background));
    dc.Clear();
    const int w = std::max(size.x, 0), h = std::max(size.y, 0);
    // An empty window has only its background cleared, and image() still returns the earlier
    // picture.
    if (w == 0 || h == 0) return;
    render_canvas(scene, w, h, rgb(background.Red(), background.Green(), background.Blue()), image_,
                  points_);
    if (!bitmap_.IsOk() || bitmap_.GetWidth() != w || bitmap_.GetHeight() != h) {
        bitmap_ = wxBitmap(w, h, 24);
    }
    copy_to_bitmap();
    dc.DrawBitmap(bitmap_, 0, 0, false);
}

// Writes without bounds checks, so bitmap_ must already have the size of image_.
void CanvasPainter::copy_to_bitmap() {
    wxNativePixelData data(bitmap_);
    if (!data) return;
    wxNativePixelData::Iterator row_start(data);
    const Rgb* in = image_.pixels().data();
    for (int y = 0; y < image_.height(); ++y) {
        // Each row starts from row_start, as bitmap rows may be padded; `in` just runs on, since
        // the image's rows are packed.
        wxNativePixelData::Iterator out = row_start;
        for (int x = 0; x < image_.width(); ++x, ++out, ++in) {
            out.Red() = static_cast<unsigned char>(*in >> 16);
            out.Green() = static_cast<unsigned char>(*in >> 8);
            out.Blue() = static_cast<unsigned char>(*in);
        }
        row_start.OffsetY(data, 1);
    }
}

}  // namespace dxfclean::frame
