#pragma once
// The crossing at which self-intersection splitting cuts a path.

#include <cstddef>
#include <optional>
#include <vector>

#include "cleanup/first_shared_cell.hpp"
#include "model/geometry.hpp"

namespace dxfclean::cleanup::detail {

struct SelfCrossing {
    std::size_t a, b;  // segment indices, a < b
    double t;          // parameter along segment a
};

// Segment k of a path runs from point k to point k + 1; a closed path has the closing segment
// from its last point back to its first as well.
struct PathSegments {
    PathSegments(const std::vector<Point>& p, bool c)
        : pts(p), closed(c), count(c ? p.size() : p.size() - 1) {}
    const std::vector<Point>& pts;
    bool closed;
    std::size_t count;
    const Point& start(std::size_t k) const { return pts[k]; }
    const Point& end(std::size_t k) const { return pts[k + 1 == pts.size() ? 0 : k + 1]; }
};

// The crossing parameter along a when segments a < b cross well inside both.
std::optional<double> self_crossing_t(const PathSegments& segs, std::size_t a, std::size_t b);
// Pairs that share a point by construction and are never tested.
bool pair_is_skipped(const PathSegments& segs, std::size_t a, std::size_t b);

// The first crossing of the path's segment grid walk: cells in the order they were created,
// and within a cell the pairs in index order. Nothing when the path does not cross itself.
std::optional<SelfCrossing> first_self_crossing(const std::vector<Point>& pts, bool closed);

// The grid of one path: its cell side and each segment's range of cells; nothing when no
// segment is longer than 1e-12.
struct PathGrid {
    double cell;
    std::vector<CellRect> rects;
    double filed;  // number of (cell, segment) entries the buckets would hold
};
std::optional<PathGrid> path_grid(const PathSegments& segs);

// The walk itself, filling every bucket.
std::optional<SelfCrossing> first_self_crossing_by_walk(const PathSegments& segs,
                                                        const PathGrid& grid);

}  // namespace dxfclean::cleanup::detail
