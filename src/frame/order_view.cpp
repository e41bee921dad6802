/*
 * Draws the order of cutting over a drawing: dashed lines for the moves between paths and an
 * arrowhead where each path starts. The lines follow the order of the list, with the end of one
 * path carried along as the start of the next move. Arrowheads come in a second pass, so that no
 * dashed line covers them.
 */
#include "frame/order_view.hpp"

#include <wx/dc.h>

#include <cmath>

#include "cleanup/order/travel.hpp"

namespace dxfclean::frame {
namespace {

wxColour colour_of(Rgb c) {
    return wxColour((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF);
}

wxPoint screen(const ViewTransform& view, const Point& p) {
    const auto [x, y] = view.world2screen(p.x, p.y);
    return {x, y};
}

// An arrowhead with its base on the path's first point, pointing to the first later point that
// lies elsewhere on screen; none for a path that stays on one pixel.
void draw_arrow(wxDC& dc, const ViewTransform& view, const Path& path) {
    // Needs at least one point; draw_cut_order() leaves out empty paths.
    const wxPoint from = screen(view, path.points.front());
    for (std::size_t k = 1; k < path.points.size(); ++k) {
        const wxPoint to = screen(view, path.points[k]);
        const double dx = to.x - from.x, dy = to.y - from.y;
        const double length = std::hypot(dx, dy);
        // Pixel positions are whole numbers, so this means the same pixel; going on would divide
        // by zero.
        if (length < 1) continue;
        const double ux = dx / length, uy = dy / length;
        // The base corners lie to either side, at right angles to the direction: for an arrow
        // pointing right, straight below and above the first point.
        const double half = arrow_length * 0.4;
        const wxPoint head[3] = {
            {from.x + static_cast<int>(std::lround(ux * arrow_length)),
             from.y + static_cast<int>(std::lround(uy * arrow_length))},
            {from.x + static_cast<int>(std::lround(-uy * half)),
             from.y + static_cast<int>(std::lround(ux * half))},
            {from.x + static_cast<int>(std::lround(uy * half)),
             from.y + static_cast<int>(std::lround(-ux * half))},
        };
        dc.DrawPolygon(3, head);
        return;
    }
}

}  // namespace

void draw_cut_order(wxDC& dc, const ViewTransform& view, const PathList& paths) {
    const wxPen rapid(colour_of(rapid_colour), 1, wxPENSTYLE_SHORT_DASH);
    const wxPen arrow_pen(colour_of(arrow_colour), 1);
    const wxBrush arrow_brush(colour_of(arrow_colour));
    Point at = cleanup::cut_start(paths);
    for (const Path& path : paths) {
        if (path.points.empty()) continue;
        dc.SetPen(rapid);
        dc.DrawLine(screen(view, at), screen(view, path.points.front()));
        at = cleanup::cut_end(path);
    }
    dc.SetPen(arrow_pen);
    dc.SetBrush(arrow_brush);
    for (const Path& path : paths)
        if (!path.points.empty()) draw_arrow(dc, view, path);
    // Shapes drawn on this context afterwards would otherwise be filled with the arrow colour.
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
}

}  // namespace dxfclean::frame
