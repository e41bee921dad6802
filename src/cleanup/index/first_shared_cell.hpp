#pragma once
// Which cell of a segment grid a cell-by-cell walk reaches first.
//
// A grid filled segment by segment (each segment under every cell of its box, x outer, y inner)
// creates its cells in the order (first segment filed there, ix, iy). A walk over the cells in
// creation order therefore meets a pair of segments first in the cell of their shared rectangle
// with the smallest such key. Knowing that key lets a search find the pairs through any index and
// still report them in the walk's order, without building or walking the grid itself.

#include <compare>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "cleanup/index/flat_key_map.hpp"
#include "cleanup/index/layered_cell.hpp"

namespace dxfclean::cleanup::detail {

// The inclusive range of cell indices a segment's bounding box touches.
struct CellRect {
    std::int64_t ix0 = 0, ix1 = -1, iy0 = 0, iy1 = -1;
};

inline bool rects_meet(const CellRect& a, const CellRect& b) {
    return a.ix0 <= b.ix1 && b.ix0 <= a.ix1 && a.iy0 <= b.iy1 && b.iy0 <= a.iy1;
}

inline CellRect rect_overlap(const CellRect& a, const CellRect& b) {
    return {std::max(a.ix0, b.ix0), std::min(a.ix1, b.ix1), std::max(a.iy0, b.iy0),
            std::min(a.iy1, b.iy1)};
}

// Position of a cell in the creation order of the grid.
struct CellOrder {
    std::size_t first_segment = 0;
    std::int64_t ix = 0, iy = 0;
    auto operator<=>(const CellOrder&) const = default;
};

class LowestMeetingBox;

class FirstCellFinder {
  public:
    // rects[k] is the cell range of segment k; the finder keeps a reference to them.
    explicit FirstCellFinder(const std::vector<CellRect>& rects);
    ~FirstCellFinder();

    // The first created cell of `shared`, which must be a non-empty part of rects[owner].
    CellOrder first_cell(const CellRect& shared, std::size_t owner) const;

  private:
    // Smallest k <= limit whose range meets r; limit itself must meet r.
    std::size_t first_meeting(const CellRect& r, std::size_t limit) const;

    // Every range is filed at the level where it spans at most 2 x 2 coarse cells (level l groups
    // 2^l x 2^l cells), under each coarse cell it touches; each coarse cell lists its segments in
    // ascending order.
    using Coarse = LayeredCell;  // (level, cx, cy)
    const std::vector<CellRect>& rects_;
    // Level 0 coarse cells are grid cells: every segment filed there meets any range holding the
    // cell, so only the smallest one is kept.
    FlatKeyMap<Coarse, std::uint32_t, LayeredCellHash> level0_;  // cell -> smallest segment
    // Coarse cell of a higher level -> its run in segs_.
    FlatKeyMap<Coarse, std::uint32_t, LayeredCellHash> cells_;
    std::vector<std::uint32_t> run_start_;  // run k is segs_[run_start_[k], run_start_[k + 1])
    std::vector<std::uint32_t> segs_;
    std::vector<std::size_t> level_count_;
    // Per level: its segments, and a tree of their ranges for ranges spanning many coarse cells,
    // built on first use.
    std::vector<std::vector<std::uint32_t>> level_segs_;
    mutable std::vector<std::unique_ptr<LowestMeetingBox>> wide_;
    // Spans of one neighbourhood often share their cell range.
    mutable CellRect last_query_{};
    mutable std::size_t last_answer_ = 0;
    mutable bool has_last_ = false;
};

}  // namespace dxfclean::cleanup::detail
