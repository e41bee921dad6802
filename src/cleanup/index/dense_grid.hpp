#pragma once
// The dense grids of the indexes: nx x ny square cells of side `cell` laid from (minx, miny) over
// the box of what they file, numbered row by row. Unlike the cell keys of the uniform grids
// (model/grid.hpp), a position outside the box is clamped to the border cells: the mapping stays
// monotone, so a range of positions still maps onto a range of cells that holds everything filed
// within it, and no index can fall outside the arrays.

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "model/geometry.hpp"

namespace dxfclean::cleanup {

struct DenseGrid {
    double minx = 0, miny = 0, cell = 1;
    std::size_t nx = 1, ny = 1;

    // The grid over a box of width w and height h from (minx, miny); one row or column when the
    // extent is not finite, and never more than 10^8 + 1 of either.
    static DenseGrid over(double minx, double miny, double w, double h, double cell) {
        auto count = [&](double extent) {
            return std::isfinite(extent)
                       ? static_cast<std::size_t>(std::min(extent / cell, 1e8)) + 1
                       : std::size_t{1};
        };
        return {minx, miny, cell, count(w), count(h)};
    }

    std::size_t cells() const { return nx * ny; }
    std::size_t column(double x) const { return clamped(std::floor((x - minx) / cell), nx); }
    std::size_t row(double y) const { return clamped(std::floor((y - miny) / cell), ny); }
    std::size_t cell_of(const Point& p) const { return row(p.y) * nx + column(p.x); }

    // Calls fn(row, column) for every cell of the box [x0, x1] x [y0, y1], row by row.
    template <class Fn>
    void for_each_in_box(double x0, double y0, double x1, double y1, Fn&& fn) const {
        const std::size_t c0 = column(x0), c1 = column(x1), r1 = row(y1);
        for (std::size_t y = row(y0); y <= r1; ++y)
            for (std::size_t x = c0; x <= c1; ++x) fn(y, x);
    }

    // Calls fn(cell) for the cell of p and its neighbours within the grid, row by row.
    template <class Fn>
    void for_each_around(const Point& p, Fn&& fn) const {
        const std::size_t x = column(p.x), y = row(p.y);
        const std::size_t x1 = std::min(x + 1, nx - 1), y1 = std::min(y + 1, ny - 1);
        for (std::size_t yy = y == 0 ? 0 : y - 1; yy <= y1; ++yy)
            for (std::size_t xx = x == 0 ? 0 : x - 1; xx <= x1; ++xx) fn(yy * nx + xx);
    }

    // Calls fn(cell) for the cells a segment of length len is filed under: its course cut into
    // ceil(len / cell) equal pieces, each filed under the cells of its box widened by `margin`, so
    // that a long diagonal segment fills a band of cells instead of its whole box. Cells shared by
    // neighbouring pieces come more than once; returns the number of pieces.
    template <class Fn>
    std::size_t for_each_along(const Point& a, const Point& b, double len, double margin,
                               Fn&& fn) const {
        return for_each_along_at(a, b, len, margin,
                                 [&](std::size_t y, std::size_t x) { fn(y * nx + x); });
    }

    // The same, as fn(row, column).
    template <class Fn>
    std::size_t for_each_along_at(const Point& a, const Point& b, double len, double margin,
                                  Fn&& fn) const {
        const double pieces_d = std::isfinite(len) ? std::ceil(len / cell) : 1.0;
        const std::size_t pieces = pieces_d > 1 ? static_cast<std::size_t>(pieces_d) : 1;
        for (std::size_t k = 0; k < pieces; ++k) {
            const double t0 = static_cast<double>(k) / static_cast<double>(pieces);
            const double t1 = static_cast<double>(k + 1) / static_cast<double>(pieces);
            const Point p{a.x + (b.x - a.x) * t0, a.y + (b.y - a.y) * t0};
            const Point q =
                k + 1 == pieces ? b : Point{a.x + (b.x - a.x) * t1, a.y + (b.y - a.y) * t1};
            for_each_in_box(std::min(p.x, q.x) - margin, std::min(p.y, q.y) - margin,
                            std::max(p.x, q.x) + margin, std::max(p.y, q.y) + margin, fn);
        }
        return pieces;
    }

  private:
    static std::size_t clamped(double q, std::size_t n) {
        if (!(q > 0)) return 0;
        return q >= static_cast<double>(n - 1) ? n - 1 : static_cast<std::size_t>(q);
    }
};

}  // namespace dxfclean::cleanup
