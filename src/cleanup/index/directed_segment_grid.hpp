#pragma once
// Every segment of a drawing filed once by place and by direction, for the end-overlap trimming.
//
// A segment can only cover an end segment when it passes within a short reach of the end's outer
// point and runs nearly parallel to it (the sine of the angle at most 0.1 tol). Trimming only ever
// shortens a path at its ends, keeping or cutting its segments, so every segment a path has at any
// time is a piece of one of the segments it had when the grid was built: the grid is built once
// and never changes, and a lookup finds every path that has, or may later have, a segment able to
// cover a given end.
//
// Cells are square, about a segment long and never finer than the reach, and are split by
// direction into buckets at least as wide as the largest admissible angle, so that two segments
// that may overlap lie in the same or in neighbouring buckets. Only occupied cells are stored,
// sorted row by row; each entry keeps its path and its segment for a quick test that never
// rejects a segment able to cover the end, or a piece cut from it later.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "cleanup/index/dense_grid.hpp"
#include "model/geometry.hpp"

namespace dxfclean::cleanup {

class DirectedSegmentGrid {
  public:
    // Files the consecutive segments of non-zero length of every path of at least 2 points (the
    // closing segment of a closed path is never a reference segment). Stays disabled when a
    // coordinate is not finite.
    DirectedSegmentGrid(const PathList& paths, double tol);
    // The same over the paths whose `filed` is set (the others are never looked up).
    DirectedSegmentGrid(const PathList& paths, double tol, const std::vector<char>* filed);

    bool enabled() const { return enabled_; }

    // (cell, segment) entries held: about the size of the drawing, however long its segments.
    std::size_t entries() const { return entries_.size(); }

    // Appends every path with a filed segment that may pass within `reach` of `at` and run nearly
    // parallel to `direction` (not of zero length): unordered, with repeats.
    void near(const Point& at, const Point& direction, double reach,
              std::vector<std::size_t>& out) const;

    // A key that orders points row by row through the grid: lookups made in this order find what
    // they read still in the cache.
    std::uint64_t place(const Point& p) const;

  private:
    struct Entry {
        Point a, b;  // the segment
        std::uint32_t path;
    };
    struct Probe {
        Point at, direction;
        double length2;  // squared length of the direction
        double reach2;   // squared reach, with the margin of rounding
        double along;    // margin of the positions along the direction (parameter units)
    };
    // The quick test: false only when the entry's segment cannot cover the probe's end.
    bool may_cover(const Entry& e, const Probe& probe) const;
    std::uint32_t bucket(double dx, double dy) const;
    static constexpr std::uint64_t bucket_mask = (std::uint64_t{1} << 20) - 1;
    static std::uint64_t key(std::size_t col, std::uint32_t bucket) {
        return static_cast<std::uint64_t>(col) << 20 | bucket;
    }
    // Calls fn(row, column) for every cell along the segment a-b (each once), widened by eps.
    template <class Fn>
    void for_each_cell(const Point& a, const Point& b, Fn&& fn);
    void build(const PathList& paths);
    bool is_filed(std::size_t j) const { return filed_ == nullptr || (*filed_)[j] != 0; }
    const std::vector<char>* filed_ = nullptr;  // while building

    bool enabled_ = false;
    DenseGrid frame_;
    double eps_ = 0, magnitude_ = 0;
    double max_sine_ = 1, max_sine2_ = 1;
    std::uint32_t buckets_ = 1;
    double bucket_width_ = 0;
    // Occupied cells sorted by row and, within a row, by key (column and bucket): row r holds
    // cells [row_cells_[r], row_cells_[r + 1]), cell c entries [cell_begin_[c], cell_begin_[c +
    // 1]).
    std::vector<std::uint32_t> row_begin_;  // while building: entries per row
    std::vector<std::uint32_t> row_cells_;
    std::vector<std::uint64_t> cell_key_;
    std::vector<std::uint32_t> cell_begin_;
    std::vector<Entry> entries_;
    std::vector<std::uint64_t> scratch_;  // row << 32 | column
};

}  // namespace dxfclean::cleanup
