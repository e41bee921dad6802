#pragma once
// The segment grid in its plain form, for the tests and benchmarks that hold the fast
// searches to it: a map from cell key to entries that remembers the order its cells were created
// in, and build_seg, which files every segment under every cell of its bounding box. The core
// finds the same candidates through its own indexes and never builds this grid.

#include <cstddef>
#include <unordered_map>
#include <utility>
#include <vector>

#include "model/geometry.hpp"
#include "model/grid.hpp"

namespace dxfclean {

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
