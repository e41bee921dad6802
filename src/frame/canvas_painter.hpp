#pragma once
// Puts the rendered canvas on a device context: the background cleared with the canvas's colour,
// then the rendered image in one blit.

#include <wx/bitmap.h>
#include <wx/dc.h>

#include <vector>

#include "frame/canvas_render.hpp"

namespace dxfclean::frame {

class CanvasPainter {
  public:
    void paint(wxDC& dc, const CanvasScene& scene, wxSize size, const wxColour& background);

    // The image of the last paint.
    const RasterImage& image() const { return image_; }

  private:
    void copy_to_bitmap();

    RasterImage image_;
    std::vector<PixelPoint> points_;
    wxBitmap bitmap_;  // kept between paints: a new one per paint costs page faults
};

}  // namespace dxfclean::frame
