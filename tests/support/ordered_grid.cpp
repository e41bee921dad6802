/*
 * Files segment indices by bounding box, so a diagonal is also listed in cells it never crosses.
 */
#include "support/ordered_grid.hpp"

#include <algorithm>

namespace dxfclean {

SegmentGrid build_seg(const std::vector<SegmentRef>& segs, double cell) {
    SegmentGrid grid;
    for (std::size_t idx = 0; idx < segs.size(); ++idx) {
        const SegmentRef& s = segs[idx];
        // Corners are sorted because a segment running leftwards would otherwise give an empty
        // range.
        for_each_cell_of_box(std::min(s.start.x, s.end.x), std::min(s.start.y, s.end.y),
                             std::max(s.start.x, s.end.x), std::max(s.start.y, s.end.y), cell,
                             [&](const CellKey& key) { grid.entry(key).push_back(idx); });
    }
    return grid;
}

}  // namespace dxfclean
