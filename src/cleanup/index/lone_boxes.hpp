#pragma once
// Which boxes meet no other box: box i is alone when no other present box overlaps it, both
// widened by `margin` (the test of overlap_box: boxes exactly margin apart still meet). Searches
// that only ever pair paths whose boxes meet can leave the lone ones out.
//
// The boxes are filed in a dense grid of about one cell per box; boxes sharing a cell are tested
// pair by pair. The answer errs only one way: a box in a crowded cell, or any box when the boxes
// defeat the grid (many boxes spanning many cells), counts as not alone without a test.

#include <vector>

#include "model/bbox.hpp"

namespace dxfclean::cleanup {

// Per box, whether it is alone; boxes whose `present` is 0 take no part and are never alone.
std::vector<char> lone_boxes(const std::vector<Extents>& boxes, const std::vector<char>& present,
                             double margin);

}  // namespace dxfclean::cleanup
