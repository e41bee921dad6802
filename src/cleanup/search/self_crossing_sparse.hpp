#pragma once
// Finding a path's first self-crossing without filing every cell of every segment's box: for
// paths whose long diagonal segments would fill millions of cells.

#include <optional>
#include <vector>

#include "cleanup/index/course_grid.hpp"
#include "cleanup/index/first_shared_cell.hpp"
#include "cleanup/search/self_crossing.hpp"

namespace dxfclean::cleanup::detail {

// The same answer as the cell walk, from the segments' cell ranges (rects[k] for segment k).
// Segments are filed along their courses within about `budget` cells (see course_grid.hpp); the
// work done is stored in *work when given; the pairs tested count against *tests when given.
std::optional<SelfCrossing> first_self_crossing_sparse(const PathSegments& segs,
                                                       const std::vector<CellRect>& rects,
                                                       double cell, double budget,
                                                       CoursePairWork* work = nullptr,
                                                       PairTestBudget* tests = nullptr);

}  // namespace dxfclean::cleanup::detail
