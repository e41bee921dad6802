#pragma once
// Uniform grids of square cells used by every neighbour search.
//
// Rules shared by all grids:
//  - point rule: a point is filed under / looked up in the key of its coordinates;
//  - segment rule: a segment is filed under every cell its bounding box touches, x outer, y inner;
//  - neighbourhood: the nine keys (ix + dx, iy + dy), dx outer, both running -1, 0, 1;
//  - a lookup never creates a cell;
//  - walking all cells walks them in the order they were first filled (kept explicitly, never
//    taken from hash-map iteration order).

#include <cstddef>
#include <unordered_map>
#include <utility>
#include <vector>

#include "model/geometry.hpp"

namespace dxfclean {

// floor(v / cell) as a 64-bit integer; throws dxfclean::Error when the quotient is not finite or
// does not fit comfortably (|q| > 2^62), so that neighbour keys (+-1) never overflow.
std::int64_t cell_index(double v, double cell);

inline CellKey cell_key(const Point& p, double cell) {
    return {cell_index(p.x, cell), cell_index(p.y, cell)};
}

// Calls fn(CellKey) for the 3 x 3 neighbourhood of `key` in the fixed order (dx outer).
template <class Fn>
void for_each_neighbour(const CellKey& key, Fn&& fn) {
    for (std::int64_t dx = -1; dx <= 1; ++dx)
        for (std::int64_t dy = -1; dy <= 1; ++dy) fn(CellKey{key.ix + dx, key.iy + dy});
}

// A map CellKey -> std::vector<V> that remembers the order in which its cells were created.
template <class V>
class OrderedGrid {
public:
    using Cell = std::pair<CellKey, std::vector<V>>;

    // The entry of `key`, created empty (at the end of the walk order) on first use.
    std::vector<V>& entry(const CellKey& key) {
        auto [it, inserted] = index_.try_emplace(key, cells_.size());
        if (inserted) cells_.emplace_back(key, std::vector<V>{});
        return cells_[it->second].second;
    }

    // The entry of `key`, or nullptr when the cell was never filled. Never creates a cell.
    const std::vector<V>* find(const CellKey& key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &cells_[it->second].second;
    }
    std::vector<V>* find(const CellKey& key) {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &cells_[it->second].second;
    }

    // Cells in the order they were first created.
    const std::vector<Cell>& cells() const { return cells_; }
    std::size_t size() const { return cells_.size(); }
    bool empty() const { return cells_.empty(); }
    void reserve(std::size_t n) {
        cells_.reserve(n);
        index_.reserve(n);
    }

private:
    std::vector<Cell> cells_;
    std::unordered_map<CellKey, std::size_t, CellKeyHash> index_;
};

// Calls fn(CellKey) for every cell of the box [min, max] (segment rule order: x outer, y inner).
template <class Fn>
void for_each_cell_of_box(double minx, double miny, double maxx, double maxy, double cell,
                          Fn&& fn) {
    const std::int64_t ix0 = cell_index(minx, cell), ix1 = cell_index(maxx, cell);
    const std::int64_t iy0 = cell_index(miny, cell), iy1 = cell_index(maxy, cell);
    for (std::int64_t ix = ix0; ix <= ix1; ++ix)
        for (std::int64_t iy = iy0; iy <= iy1; ++iy) fn(CellKey{ix, iy});
}

using SegmentGrid = OrderedGrid<std::size_t>;

// Files every segment (by its position in `segs`) under every cell its bounding box touches.
SegmentGrid build_seg(const std::vector<SegmentRef>& segs, double cell);

}  // namespace dxfclean
