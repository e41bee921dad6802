#pragma once
// The end-point rule shared by the end-point hash of the trimming and the end-point grid of the
// joining: a path of at least 2 points is filed under the cell of its first and of its last point,
// once when both lie in the same cell; a shorter path is not filed at all.

#include <vector>

#include "model/geometry.hpp"
#include "model/grid.hpp"

namespace dxfclean::cleanup {

struct EndCells {
    CellKey first, last;

    // fn(key) for each cell the path is filed under, the first point's first.
    template <class Fn>
    void for_each(Fn&& fn) const {
        fn(first);
        if (!(last == first)) fn(last);
    }
};

inline bool has_end_cells(const std::vector<Point>& pts) {
    return pts.size() >= 2;
}

inline EndCells end_cells(const Point& first, const Point& last, double cell) {
    return {cell_key(first, cell), cell_key(last, cell)};
}

}  // namespace dxfclean::cleanup
