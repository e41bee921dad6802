#pragma once
// Boxes that hold a given point, found without trying every box: each box is filed in a grid
// whose cells are at least as large as the box, so that it lies in at most 2 x 2 cells; grids
// double in cell size from one level to the next. A query looks in one cell per level in use.

#include <cstddef>
#include <cstdint>
#include <tuple>
#include <utility>
#include <unordered_map>
#include <vector>

#include "model/bbox.hpp"
#include "model/geometry.hpp"

namespace dxfclean::cleanup {

class BoxStabIndex {
  public:
    // `boxes[i]` is filed under the number `ids[i]`.
    BoxStabIndex(const std::vector<Extents>& boxes, const std::vector<std::size_t>& ids);

    // The ids of the boxes that hold `p` (edges included) and whose larger side is at least
    // `min_side`, appended to `out` in ascending order.
    void holding(const Point& p, double min_side, std::vector<std::size_t>& out) const;

  private:
    struct Entry {
        std::int32_t level;
        std::int64_t ix, iy;
        std::size_t id;
        std::size_t box;
        std::tuple<std::int32_t, std::int64_t, std::int64_t> key() const { return {level, ix, iy}; }
    };
    double cell(int level) const;
    std::int64_t key_of(double v, double origin, int level) const;

    const std::vector<Extents>& boxes_;
    double origin_x_ = 0, origin_y_ = 0, base_ = 1;
    std::vector<int> levels_;  // levels in use, ascending
    std::vector<Entry> entries_;  // sorted by (level, ix, iy, id)
    struct CellHash {
        std::size_t operator()(const std::tuple<std::int32_t, std::int64_t, std::int64_t>& k) const {
            return cell_hash(std::get<1>(k), std::get<2>(k), std::get<0>(k));
        }
    };
    // The run of entries of each cell.
    std::unordered_map<std::tuple<std::int32_t, std::int64_t, std::int64_t>,
                       std::pair<std::size_t, std::size_t>, CellHash>
        cells_;
};

}  // namespace dxfclean::cleanup
