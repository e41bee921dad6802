#pragma once
// Which points lie in some box widened by `margin` on every side. The boxes are filed in a dense
// grid of about one cell per box, and each point looks in its own cell. The answer errs only one
// way: a point in a crowded cell, or every point when the boxes defeat the grid (many boxes
// spanning many cells, or coordinates that are not finite), counts as inside without a test.

#include <vector>

#include "model/bbox.hpp"

namespace dxfclean::cleanup {

std::vector<char> points_in_boxes(const std::vector<Point>& points,
                                  const std::vector<Extents>& boxes, double margin);

}  // namespace dxfclean::cleanup
