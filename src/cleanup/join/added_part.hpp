#pragma once
// The part a join adds to a chain, and the plain count of its crossings with the chain.

#include <algorithm>
#include <cstddef>
#include <utility>

#include "model/bbox.hpp"
#include "model/geometry.hpp"
#include "model/primitives.hpp"

namespace dxfclean::cleanup::detail {

using Box = Extents;

// Boxes farther apart than the margin 1e-9 in x or in y.
inline bool boxes_apart(const Box& c, const Box& n) {
    return c.maxx + 1e-9 < n.minx || n.maxx + 1e-9 < c.minx || c.maxy + 1e-9 < n.miny ||
           n.maxy + 1e-9 < c.miny;
}

inline Box box_of(const Point& a, const Point& b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// new_pts joined at `joint`: after the chain's last point (append) or before its first (prepend).
// Segment 0 runs between the joint and the new point next to it, segment k >= 1 from new point
// k - 1 to new point k. n must be at least 1.
struct AddedPart {
    const Point* pts;
    std::size_t n;
    Point joint;
    bool prepend;

    std::pair<Point, Point> segment(std::size_t k) const {
        if (k == 0) return prepend ? std::pair{pts[n - 1], joint} : std::pair{joint, pts[0]};
        return {pts[k - 1], pts[k]};
    }
    Box box() const {
        Box b = point_box(joint);
        for (std::size_t k = 0; k < n; ++k) grow(b, pts[k]);
        return b;
    }
};

// Whether the chain segments at positions [begin, end) (segment c from point c to c + 1, points
// read through at(c)) cross the added part more than max_cross times.
template <class At>
bool crossings_exceed(At at, std::size_t begin, std::size_t end, const AddedPart& add,
                      int max_cross) {
    const Box nb = add.box();
    int count = 0;
    for (std::size_t c = begin; c < end; ++c) {
        const Point a = at(c), b = at(c + 1);
        if (boxes_apart(box_of(a, b), nb)) continue;
        for (std::size_t k = 0; k < add.n; ++k) {
            const auto [s0, s1] = add.segment(k);
            if (seg_intersect(a, b, s0, s1) && ++count > max_cross) return true;
        }
    }
    return false;
}

}  // namespace dxfclean::cleanup::detail
