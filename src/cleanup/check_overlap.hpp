#pragma once
#include <vector>

#include "model/bbox.hpp"
#include "model/geometry.hpp"

namespace dxfclean::cleanup {

// Finds collinear overlapping stretches of segments (closing segments left out). `overlaps` is
// emptied first, then holds the spans in the order of a walk over the segment grid's cells in
// creation order, each pair where it is first met. Grid size and tolerances come from `extents`
// (the canvas's stored extents), not from the drawing. A drawing with millions of overlapping
// pairs (thousands of copies of one path) makes it throw dxfclean::Error and leave `overlaps`
// empty rather than exhaust memory.
void check_overlap(const PathList& paths, const Extents& extents,
                   std::vector<OverlapSpan>& overlaps, double collinearity_tol = 1e-8,
                   double overlap_tol = 1e-9);

}  // namespace dxfclean::cleanup
