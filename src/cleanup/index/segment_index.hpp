#pragma once
// A grid over the segments of a drawing for questions of the form "which segments lie within tol
// of this point". Cells are about a segment long (never finer than twice the search radius, never
// so fine that long segments flood it), and a long segment is filed piece by piece along its
// course rather than under its whole bounding box. Only occupied cells are stored, row by row and
// within a row by column, so that a wide sheet with its parts crowded in a few places costs what
// it holds. Each cell lists segment positions in ascending order, so the segments of one path form
// one run inside it.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "cleanup/index/dense_grid.hpp"
#include "model/geometry.hpp"

namespace dxfclean::cleanup {

struct Segment {
    Point a, b;
};

class SegmentIndex {
  public:
    // `lengths` are those of `segs`; `tol` is the distance the queries ask about.
    SegmentIndex(const std::vector<Segment>& segs, const std::vector<double>& lengths, double tol);

    // A key that orders points row by row through the grid.
    std::size_t place(const Point& pt) const { return grid_.cell_of(pt); }

    // How many entries the cells around pt hold: a cheap bound on the work of a query.
    std::size_t crowd(const Point& pt) const;

    // Calls fn(segment position) for the segments of positions [first, last) filed near pt, until
    // fn returns true; returns whether it did.
    template <class Fn>
    bool any_near_in(const Point& pt, std::uint32_t first, std::uint32_t last, Fn&& fn) const;

  private:
    struct Range {
        std::size_t x0, x1, y0, y1;
    };
    Range query_range(const Point& pt) const;
    // Calls fn(first, last) with the entries of every occupied cell of the range.
    template <class Fn>
    void for_each_cell(const Range& r, Fn&& fn) const;

    DenseGrid grid_;
    double radius_ = 0;
    // Row y holds cells [row_start_[y], row_start_[y + 1]), ascending by column (cell_column_);
    // cell c holds entries [cell_start_[c], cell_start_[c + 1]).
    std::vector<std::uint32_t> row_start_;
    std::vector<std::uint32_t> cell_column_;
    std::vector<std::uint32_t> cell_start_;
    std::vector<std::uint32_t> entries_;  // segment positions
};

template <class Fn>
void SegmentIndex::for_each_cell(const Range& r, Fn&& fn) const {
    for (std::size_t y = r.y0; y <= r.y1; ++y) {
        const auto row_end = cell_column_.begin() + row_start_[y + 1];
        auto c = std::lower_bound(cell_column_.begin() + row_start_[y], row_end, r.x0);
        for (; c != row_end && *c <= r.x1; ++c) {
            const std::size_t cell = static_cast<std::size_t>(c - cell_column_.begin());
            fn(entries_.data() + cell_start_[cell], entries_.data() + cell_start_[cell + 1]);
        }
    }
}

template <class Fn>
bool SegmentIndex::any_near_in(const Point& pt, std::uint32_t first, std::uint32_t last,
                               Fn&& fn) const {
    bool found = false;
    for_each_cell(query_range(pt), [&](const std::uint32_t* begin, const std::uint32_t* end) {
        if (found || begin == end || *begin >= last || end[-1] < first) return;
        for (const std::uint32_t* e = std::lower_bound(begin, end, first); e != end && *e < last;
             ++e)
            if (fn(*e)) {
                found = true;
                return;
            }
    });
    return found;
}

}  // namespace dxfclean::cleanup
