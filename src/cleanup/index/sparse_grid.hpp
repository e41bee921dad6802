#pragma once
// Numbers for the occupied cells of a dense grid's frame, for indexes that keep only the cells
// holding something. A grid whose cells are as fine as its search needs would, on a wide sheet
// with its parts crowded in a few places, need a slot for every cell of the box; sizing the cells
// up from the box instead puts ever more entries into each cell as the sheet grows. Numbering the
// occupied cells 0, 1, 2, ... in the order they are first added lets such an index keep its data
// per cell in plain arrays, at a cost that follows what it holds, not the area it spans.

#include <cstddef>
#include <cstdint>

#include "cleanup/index/dense_grid.hpp"
#include "cleanup/index/flat_key_map.hpp"
#include "model/geometry.hpp"

namespace dxfclean::cleanup {

class SparseCells {
  public:
    static constexpr std::uint32_t none = 0xFFFFFFFF;

    // The number of a cell of the frame (DenseGrid numbering), or none when it is empty.
    std::uint32_t find(std::size_t cell) const {
        const std::uint32_t* number = map_.find(key(cell));
        return number ? *number : none;
    }
    // The cell's number, a new one when the cell was empty so far.
    std::uint32_t add(std::size_t cell) {
        return map_.get_or_add(key(cell), static_cast<std::uint32_t>(map_.size()));
    }
    std::size_t size() const { return map_.size(); }

  private:
    static CellKey key(std::size_t cell) { return {static_cast<std::int64_t>(cell), 0}; }
    detail::FlatKeyMap<CellKey, std::uint32_t, CellKeyHash> map_;
};

}  // namespace dxfclean::cleanup
