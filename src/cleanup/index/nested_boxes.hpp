#pragma once
// Which paths take part in a nesting of boxes: path i lies in path j's box when i's inner box
// (where its points may lie) fits into j's outer box (where its segments lie) widened by `margin`
// on every side. A search that only ever pairs a path with one whose box it lies in can leave
// out the paths that lie in no other's box and hold none in theirs.
//
// The outer boxes are filed in a dense grid of about one cell per box, and each inner box looks
// in the cell of its lower left corner, which every box holding it covers. The answer errs only
// one way: a path in a crowded cell, or every path when the boxes defeat the grid (many boxes
// spanning many cells), counts as nested without a test.

#include <vector>

#include "model/bbox.hpp"

namespace dxfclean::cleanup {

// Per path, whether it may lie in another's box or another in its; paths whose `present` is 0
// take no part and count as nested.
std::vector<char> nested_boxes(const std::vector<Extents>& inner, const std::vector<Extents>& outer,
                               const std::vector<char>& present, double margin);

}  // namespace dxfclean::cleanup
