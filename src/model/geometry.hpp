#pragma once
// The drawing model: plain data, no behaviour. A drawing is an ordered list of polylines; paths are
// named by their index in it. Equality is exact, coordinate by coordinate.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace dxfclean {

struct Point {
    double x = 0;
    double y = 0;
    bool operator==(const Point&) const = default;
};

// A closed path has an implied segment from its last point back to its first; it is never stored.
// `style` names the path's layer and colour in its drawing's table (model/styles.hpp): an
// attribute the passes carry along to every path grown from this one, never geometry.
struct Path {
    std::vector<Point> points;
    bool closed = false;
    std::uint32_t style = 0;
    bool operator==(const Path&) const = default;
};
// The style sits in the padding after the flag: a path costs no more than before.
static_assert(sizeof(Path) == sizeof(std::vector<Point>) + 8);

using PathList = std::vector<Path>;

// One segment of a PathList: segment k runs from point k to point k + 1; for a closed path of
// n >= 3 points, segment n - 1 is the closing segment from point n - 1 back to point 0.
struct SegmentRef {
    std::size_t path_index = 0;
    std::size_t segment_index = 0;
    Point start;
    Point end;
    bool operator==(const SegmentRef&) const = default;
};

// A stretch along which two segments lie on top of each other; for display only.
struct OverlapSpan {
    Point start;
    Point end;
    bool operator==(const OverlapSpan&) const = default;
};

// A cell of a uniform grid of square cells: (floor(x / cell), floor(y / cell)).
struct CellKey {
    std::int64_t ix = 0;
    std::int64_t iy = 0;
    bool operator==(const CellKey&) const = default;
};

// The one hash of grid cells: the two cell indices and, for indexes with cells of several sizes
// or directions, a third number naming the layer. Splitmix-style mixing, so that neighbouring
// cells do not collide into neighbouring buckets.
inline std::size_t cell_hash(std::int64_t x, std::int64_t y, std::int64_t layer = 0) noexcept {
    std::uint64_t h = static_cast<std::uint64_t>(x) * 0x9E3779B97F4A7C15ull;
    h ^= static_cast<std::uint64_t>(y) + 0x632BE59BD9B4E019ull + (h << 6) + (h >> 2);
    h ^= static_cast<std::uint64_t>(layer) * 0xBF58476D1CE4E5B9ull;
    h ^= h >> 31;
    h *= 0x94D049BB133111EBull;
    h ^= h >> 29;
    return static_cast<std::size_t>(h);
}

struct CellKeyHash {
    std::size_t operator()(const CellKey& k) const noexcept { return cell_hash(k.ix, k.iy); }
};

// A hash for tables read around a point, cell after neighbouring cell: the cells of one square
// block of 2^Bits x 2^Bits share a run of slots, in Morton order so that a 2 x 2 neighbourhood
// sits side by side, while cell_hash spreads the blocks as it spreads cells. Neighbouring lookups
// then find their slots in the same few cache lines.
template <unsigned Bits>
struct BlockCellHash {
    std::size_t operator()(const CellKey& k) const noexcept {
        const auto x = static_cast<std::uint64_t>(k.ix), y = static_cast<std::uint64_t>(k.iy);
        std::uint64_t inside = 0;
        for (unsigned b = 0; b < Bits; ++b)
            inside |= (x >> b & 1u) << (2 * b) | (y >> b & 1u) << (2 * b + 1);
        // Shifting the two's complement keeps floor division for negative cells.
        const auto block = cell_hash(static_cast<std::int64_t>(x >> Bits),
                                     static_cast<std::int64_t>(y >> Bits));
        return static_cast<std::size_t>(block << (2 * Bits) | inside);
    }
};

}  // namespace dxfclean
