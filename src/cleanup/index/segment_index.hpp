#pragma once
// A dense grid over the segments of a drawing for questions of the form "which segments lie
// within tol of this point". Cells are sized from the drawing (never finer than twice the search
// radius, never so fine that long segments flood it), and a long segment is filed piece by piece
// along its course rather than under its whole bounding box. Each cell lists segment positions in
// ascending order, so the segments of one path form one run inside it.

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

    // How many entries the cells around pt hold: a cheap bound on the work of a query.
    std::size_t crowd(const Point& pt) const;

    // Calls fn(segment position) for every segment filed near pt (a superset of those within tol;
    // a segment may be reported more than once).
    template <class Fn>
    void for_each_near(const Point& pt, Fn&& fn) const;

    // Calls fn(segment position) for the segments of positions [first, last) filed near pt, until
    // fn returns true; returns whether it did.
    template <class Fn>
    bool any_near_in(const Point& pt, std::uint32_t first, std::uint32_t last, Fn&& fn) const;

  private:
    struct Range {
        std::size_t x0, x1, y0, y1;
    };
    Range query_range(const Point& pt) const;

    DenseGrid grid_;
    double radius_ = 0;
    std::vector<std::uint32_t> start_;    // CSR offsets, one per cell plus one
    std::vector<std::uint32_t> entries_;  // segment positions
};

template <class Fn>
void SegmentIndex::for_each_near(const Point& pt, Fn&& fn) const {
    const Range r = query_range(pt);
    for (std::size_t y = r.y0; y <= r.y1; ++y)
        for (std::size_t x = r.x0; x <= r.x1; ++x) {
            const std::size_t c = y * grid_.nx + x;
            for (std::uint32_t e = start_[c]; e < start_[c + 1]; ++e) fn(entries_[e]);
        }
}

template <class Fn>
bool SegmentIndex::any_near_in(const Point& pt, std::uint32_t first, std::uint32_t last,
                               Fn&& fn) const {
    const Range r = query_range(pt);
    for (std::size_t y = r.y0; y <= r.y1; ++y)
        for (std::size_t x = r.x0; x <= r.x1; ++x) {
            const std::size_t c = y * grid_.nx + x;
            const std::uint32_t* begin = entries_.data() + start_[c];
            const std::uint32_t* end = entries_.data() + start_[c + 1];
            if (begin == end || *begin >= last || end[-1] < first) continue;
            for (const std::uint32_t* e = std::lower_bound(begin, end, first);
                 e != end && *e < last; ++e)
                if (fn(*e)) return true;
        }
    return false;
}

}  // namespace dxfclean::cleanup
