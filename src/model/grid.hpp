#pragma once
// Keys of the uniform grids of square cells used by every neighbour search.
//
// Rules shared by all grids:
//  - point rule: a point is filed under / looked up in the key of its coordinates;
//  - segment rule: a segment is filed under every cell its bounding box touches, x outer, y inner;
//  - neighbourhood: the nine keys (ix + dx, iy + dy), dx outer, both running -1, 0, 1;
//  - a lookup never creates a cell;
//  - walking all cells walks them in the order they were first filled (kept explicitly, never
//    taken from hash-map iteration order).

#include <cmath>
#include <cstdint>

#include "model/geometry.hpp"

namespace dxfclean {

namespace detail {
[[noreturn]] void throw_unplaceable(double v, double cell);
}  // namespace detail

// The range of every cell index: |index| <= 2^62, so that neighbour keys (+-1) and the ends of
// loops over cells never overflow a 64-bit integer.
inline constexpr double max_cell_index = 4611686018427387904.0;  // 2^62

// floor(v / cell) as a 64-bit integer; throws dxfclean::Error when the quotient is not finite or
// lies outside the range. Every cell key of every grid and index comes from here (or, where the
// cells only gather candidates, from held_cell_index below): a coordinate too large for a grid's
// cells fails the step that files it, never wraps or truncates. Inline: the grids call it for
// every point they file or look up.
inline std::int64_t cell_index(double v, double cell) {
    const double q = std::floor(v / cell);
    if (!(q >= -max_cell_index && q <= max_cell_index)) detail::throw_unplaceable(v, cell);
    return static_cast<std::int64_t>(q);
}

// floor(v / cell) held within the range (0 for a quotient that is not a number), only for cells
// that merely gather candidates for an exact test which reads the segments' own cell ranges:
// holding merges the cells past the range into its border cells and keeps their order, so what
// shared a cell still does, and a margin reaching just past the range never fails a search that
// those cell ranges allow.
std::int64_t held_cell_index(double v, double cell);

inline CellKey cell_key(const Point& p, double cell) {
    return {cell_index(p.x, cell), cell_index(p.y, cell)};
}

// Calls fn(CellKey) for the 3 x 3 neighbourhood of `key` in the fixed order (dx outer).
template <class Fn>
void for_each_neighbour(const CellKey& key, Fn&& fn) {
    for (std::int64_t dx = -1; dx <= 1; ++dx)
        for (std::int64_t dy = -1; dy <= 1; ++dy) fn(CellKey{key.ix + dx, key.iy + dy});
}

// Where for_each_neighbour(centre, ...) comes to `key`: 0 to 8, or 9 past the neighbourhood.
inline int neighbour_rank(const CellKey& centre, const CellKey& key) {
    const std::int64_t dx = key.ix - centre.ix, dy = key.iy - centre.iy;
    if (dx < -1 || dx > 1 || dy < -1 || dy > 1) return 9;
    return static_cast<int>((dx + 1) * 3 + (dy + 1));
}

}  // namespace dxfclean
