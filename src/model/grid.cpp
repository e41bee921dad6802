#include "model/grid.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/error.hpp"

namespace dxfclean {

std::int64_t cell_index(double v, double cell) {
    const double q = std::floor(v / cell);
    constexpr double limit = 4611686018427387904.0;  // 2^62
    if (!(q >= -limit && q <= limit))
        throw Error("grid cell index out of range: coordinate " + std::to_string(v) +
                    " with cell size " + std::to_string(cell));
    return static_cast<std::int64_t>(q);
}

SegmentGrid build_seg(const std::vector<SegmentRef>& segs, double cell) {
    SegmentGrid grid;
    for (std::size_t idx = 0; idx < segs.size(); ++idx) {
        const SegmentRef& s = segs[idx];
        for_each_cell_of_box(std::min(s.start.x, s.end.x), std::min(s.start.y, s.end.y),
                             std::max(s.start.x, s.end.x), std::max(s.start.y, s.end.y), cell,
                             [&](const CellKey& key) { grid.entry(key).push_back(idx); });
    }
    return grid;
}

}  // namespace dxfclean
