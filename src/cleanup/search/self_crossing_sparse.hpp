#pragma once
// Finding a path's first self-crossing without filing every cell of every segment's box: for
// paths whose long diagonal segments would fill millions of cells.

#include <optional>
#include <vector>

#include "cleanup/index/first_shared_cell.hpp"
#include "cleanup/search/self_crossing.hpp"

namespace dxfclean::cleanup::detail {

// The same answer as the cell walk, from the segments' cell ranges (rects[k] for segment k).
std::optional<SelfCrossing> first_self_crossing_sparse(const PathSegments& segs,
                                                       const std::vector<CellRect>& rects,
                                                       double cell);

}  // namespace dxfclean::cleanup::detail
