#pragma once
// How the view shows a problem spot: centred, and zoomed in so that the spot, with a margin of 1%
// of the drawing's diagonal around it, spans 40% of the canvas's shorter side; never zoomed out
// beyond the fitted view of the stored extents.

#include "frame/problem_navigator.hpp"
#include "frame/view_transform.hpp"

namespace dxfclean::frame {

double spot_scale(const ViewTransform& view, const Extents& spot, int w, int h);

// Centres `spot` in a client area of w x h pixels at spot_scale.
void show_spot(ViewTransform& view, const ProblemSpot& spot, int w, int h);

}  // namespace dxfclean::frame
