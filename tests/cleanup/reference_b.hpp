#pragma once
// Plain-loop versions of the joining, spike, self-intersection and overlap steps, written as
// directly as possible from their descriptions (every pair, every cell walk, sets of tested
// pairs). The fast versions must give exactly the same results.

#include <optional>
#include <vector>

#include "model/bbox.hpp"
#include "model/geometry.hpp"

namespace dxfclean::reference_b {

void check_overlap(const PathList& paths, const Extents& extents, std::vector<OverlapSpan>& out);
void remove_spike(PathList& paths);
void check_selfintersection(PathList& paths);
bool is_cross(const std::vector<Point>& chain, const std::vector<Point>& new_pts,
              int max_cross = 3);
bool is_cross2(const std::vector<Point>& chain, const std::vector<Point>& new_pts,
               int max_cross = 3);
void merge_openpath(PathList& paths, double tol);
void pass5(PathList& paths);

}  // namespace dxfclean::reference_b
