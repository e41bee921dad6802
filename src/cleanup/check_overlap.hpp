#pragma once
#include <vector>

#include "model/bbox.hpp"
#include "model/geometry.hpp"

namespace dxfclean::cleanup {

// Finds collinear overlapping stretches of segments. `overlaps` is emptied first and filled in the
// order the overlaps are found, so a failure part-way leaves what was found until then. Grid size
// and tolerances come from `extents` (the canvas's stored extents), not from the drawing.
void check_overlap(const PathList& paths, const Extents& extents,
                   std::vector<OverlapSpan>& overlaps, double collinearity_tol = 1e-8,
                   double overlap_tol = 1e-9);

}  // namespace dxfclean::cleanup
