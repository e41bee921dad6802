#pragma once
// The crossing at which self-intersection splitting cuts a path.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "cleanup/index/course_grid.hpp"
#include "cleanup/index/first_shared_cell.hpp"
#include "cleanup/index/flat_key_map.hpp"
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

// The bound of work of one splitting: segment pairs tested for a crossing over all its paths and
// iterations. Paths of many near-circles on top of each other cross everywhere, and their pairs
// grow with the square of the input; past the bound the splitting stops with an error (and
// checks for a stop request as it goes, so that a long search can be cancelled).
class PairTestBudget {
  public:
    explicit PairTestBudget(std::uint64_t limit) : limit_(limit) {}
    void spend() {
        if (++used_ > limit_ || used_ % 65536 == 0) checkpoint();
    }
    std::uint64_t used() const { return used_; }

  private:
    void checkpoint() const;
    std::uint64_t used_ = 0;
    std::uint64_t limit_;
};

// Finds the crossing at which a path is cut: the first crossing of the path's segment grid walk
// (cells in the order they were created, within a cell the pairs in index order). Keeps its
// buffers from path to path, since a drawing is searched up to ten times over.
class SelfCrossingFinder {
  public:
    // Pair tests count against `budget` (none: unbounded) while it is set.
    void set_budget(PairTestBudget* budget) { budget_ = budget; }

    std::optional<SelfCrossing> find(const std::vector<Point>& pts, bool closed);

    // The steps of find, open for tests: the grid (false when no segment is longer than 1e-12),
    // then either the walk through every filled bucket or the search by geometry (filing the
    // segments' courses within `budget` cells, by default the one find uses).
    bool make_grid(const PathSegments& segs);
    std::optional<SelfCrossing> by_walk(const PathSegments& segs);
    std::optional<SelfCrossing> by_geometry(const PathSegments& segs,
                                            std::optional<double> budget = {},
                                            CoursePairWork* work = nullptr);

  private:
    PairTestBudget* budget_ = nullptr;
    double cell_ = 0;
    double filed_ = 0;  // (cell, segment) entries the buckets would hold
    std::vector<double> lengths_;
    std::vector<CellRect> rects_;
    FlatKeyMap<CellKey, std::uint32_t, CellKeyHash> ranks_;  // cell -> rank in creation order
    std::vector<std::uint32_t> entry_rank_, entry_seg_, start_, fill_, bucket_;
};

}  // namespace dxfclean::cleanup::detail
