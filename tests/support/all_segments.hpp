#pragma once
// Enumeration of the segments of a drawing as a list of SegmentRef, for the tests that hold the
// fast searches to the plain loops over it.

#include <vector>

#include "model/geometry.hpp"

namespace dxfclean {

// Every segment in PathList order: k -> k + 1 for each path, then the closing segment of a closed
// path with at least 3 points. Paths of fewer than 2 points contribute nothing.
std::vector<SegmentRef> get_allseg(const PathList& paths);

}  // namespace dxfclean
