/*
 * Draws over the finished canvas through the wxDC it is given: a hollow ring about a problem, or
 * lines of text joined into one centred label. Each function sets the pen, brush or font it needs
 * and leaves it set on the device context.
 */
#include "frame/canvas_overlay.hpp"

#include <wx/dc.h>

#include <algorithm>
#include <cmath>

namespace dxfclean::frame {

int mark_radius(const ViewTransform& view, const ProblemSpot& spot) {
    const double span = std::hypot(spot.box.maxx - spot.box.minx, spot.box.maxy - spot.box.miny);
    // Half the box's diagonal in pixels plus a margin of 6: a 30 by 40 box at scale 1 gives 25 + 6
    // = 31.
    const double radius = span * view.scale / 2 + 6;
    return radius > 12 ? saturate_to_int(std::ceil(radius)) : 12;
}

void draw_problem_mark(wxDC& dc, const ViewTransform& view, const ProblemSpot& spot) {
    const auto [x, y] = view.world2screen(spot.centre.x, spot.centre.y);
    dc.SetPen(
        wxPen(wxColour((mark_colour >> 16) & 0xFF, (mark_colour >> 8) & 0xFF, mark_colour & 0xFF),
              mark_width));
    // Without a fill the drawing stays visible inside the ring.
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawCircle(x, y, mark_radius(view, spot));
}

void draw_notice(wxDC& dc, const wxSize& size, const wxFont& font,
                 const std::vector<std::string>& lines) {
    wxString text;
    for (const std::string& line : lines) {
        if (!text.empty()) text += '\n';
        text += wxString::FromUTF8(line);
    }
    dc.SetFont(font);
    dc.SetTextForeground(*wxBLACK);
    dc.DrawLabel(text, wxRect(wxPoint(0, 0), size), wxALIGN_CENTRE);
}

}  // namespace dxfclean::frame
