#pragma once
// Finds the pairs of segments that are nearly parallel and lie close together, without looking at
// every pair: segments are grouped by direction, and each group is swept in a frame turned to its
// direction, where its segments are thin boxes.

#include <cstdint>
#include <functional>
#include <vector>

#include "model/geometry.hpp"

namespace dxfclean::cleanup::detail {

struct SegmentEnds {
    Point a, b;
};

// Calls report(i, j) once for every unordered pair of the segments named in `ids` (positions in
// segs; their ends must differ) whose directions differ by at most `max_angle` radians (modulo
// pi) and whose points come within `reach` of each other, possibly also for some pairs that miss
// these bounds a little. A max_angle of 0.05 or more looks at every pair whose boxes come within
// reach.
void for_each_near_parallel_pair(const std::vector<SegmentEnds>& segs,
                                 const std::vector<std::uint32_t>& ids, double max_angle,
                                 double reach,
                                 const std::function<void(std::uint32_t, std::uint32_t)>& report);

}  // namespace dxfclean::cleanup::detail
