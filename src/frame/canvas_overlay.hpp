#pragma once
// What is drawn over the rendered drawing with the toolkit's own pens and fonts: the ring that
// marks the problem a jump went to, and the notice an empty canvas gives of a file that could not
// be read.

#include <string>
#include <vector>

#include "frame/canvas_raster.hpp"
#include "frame/problem_navigator.hpp"
#include "frame/view_transform.hpp"

class wxDC;
class wxFont;
class wxSize;

namespace dxfclean::frame {

// Orange: none of the drawing's pens.
inline constexpr Rgb mark_colour = rgb(255, 140, 0);
inline constexpr int mark_width = 2;

// Radius in pixels of the ring around `spot` at the view's scale: 12, or wide enough to hold
// an overlap's span.
int mark_radius(const ViewTransform& view, const ProblemSpot& spot);

void draw_problem_mark(wxDC& dc, const ViewTransform& view, const ProblemSpot& spot);

// The lines one under the other, centred in the client area.
void draw_notice(wxDC& dc, const wxSize& size, const wxFont& font,
                 const std::vector<std::string>& lines);

}  // namespace dxfclean::frame
