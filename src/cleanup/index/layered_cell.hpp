#pragma once
// The key of a cell in a stack of grids kept in one table: the cell's two indices and its layer
// (a level of coarser cells in the first-cell index; a level, or a direction bucket, in the chain
// index).

#include <cstddef>
#include <cstdint>

#include "model/geometry.hpp"

namespace dxfclean::cleanup::detail {

struct LayeredCell {
    std::int64_t layer = 0, x = 0, y = 0;
    bool operator==(const LayeredCell&) const = default;
};

struct LayeredCellHash {
    std::size_t operator()(const LayeredCell& c) const noexcept {
        return cell_hash(c.x, c.y, c.layer);
    }
};

}  // namespace dxfclean::cleanup::detail
