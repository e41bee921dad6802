#pragma once
// Candidate search of the duplicate path removal. Two paths can only match when their middle
// samples (t = 1/2, the same in either direction) lie within tol, when the first sample of the one
// lies within tol of the first or the last sample of the other, and when their centroids lie
// within 20 tol. Three grids file the paths by these points. The middles come first: the pieces
// of a broken outline share their ends, so an end's neighbourhood holds every piece that meets
// there, while two pieces share a middle only when they lie on each other. Where the middles
// crowd, the smallest of the three neighbourhoods gives the candidates (the other two grids are
// only built when some path needs them). The candidates are then compared in ascending index
// exactly as a loop over all later paths would compare them.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "cleanup/index/dense_grid.hpp"
#include "cleanup/index/sparse_grid.hpp"
#include "model/geometry.hpp"

namespace dxfclean::cleanup {

struct PathSummary {
    std::span<const double> cum;  // cumul() of the path's points
    double length = 0;
    double cx = 0;
    double cy = 0;
};

// The summaries of a drawing's paths. Their cumulative lengths share one buffer: one allocation
// instead of one per path, which on a large sheet costs more than the lengths themselves.
struct PathSummaries {
    std::vector<double> cum_buffer;
    std::vector<PathSummary> of_path;
};

PathSummaries summarize(const PathList& paths);

// The full duplicate test of two paths: centroid gate, length gate, then sampling both ways.
bool paths_match(const PathSummary& a, const PathSummary& b, const PathList& paths, std::size_t ia,
                 std::size_t ib, double tol);

// A grid of points filed by path index, with cells at least `min_cell` wide: any two points
// within min_cell / 1.01 of each other lie in neighbouring cells. Only occupied cells are kept.
// Each cell lists its paths in ascending order; paths asked about in ascending order, and marked
// paths, are dropped from the cells as the search passes them.
class PathPointGrid {
  public:
    // points[k] belongs to path ids[k]; ids ascending. Disabled when a coordinate is not finite.
    PathPointGrid(const std::vector<Point>& points, const std::vector<std::uint32_t>& ids,
                  double min_cell, std::size_t path_count);

    bool enabled() const { return enabled_; }

    // The occupied cells of the 3 x 3 block around a point.
    struct Around {
        std::uint32_t cells[9];
        std::size_t count = 0;
    };
    Around around(const Point& pt) const;

    // Entries in those cells, a bound on the work of collect.
    std::size_t crowd(const Around& around) const;

    // Appends the unmarked paths j > i filed in those cells (with repeats).
    void collect(const Around& around, std::size_t i, const std::vector<char>& marked,
                 std::vector<std::size_t>& out);

  private:
    bool enabled_ = false;
    DenseGrid frame_;
    SparseCells cells_;
    std::vector<std::uint32_t> begin_, end_;  // live part of each cell in ids_
    std::vector<std::uint32_t> ids_;
};

class DuplicateIndex {
  public:
    DuplicateIndex(const PathList& paths, const std::vector<PathSummary>& sums, double tol);

    // Unmarked paths j > i that may match path i, ascending. Every path that matches is among
    // them.
    void candidates(std::size_t i, const std::vector<char>& marked, std::vector<std::size_t>& out);

    // False only when paths_match(i, j) is false: its gates and three of its pairs of samples,
    // from compact copies, so that rejecting a candidate touches neither path.
    bool may_match(std::size_t i, std::size_t j) const;

  private:
    // Works out the candidates of every path whose middle has few neighbours, before the search
    // starts, in the order of the middles' places: neighbouring paths read the same gates, which
    // then stay in the cache, where the search in path order would fetch them, and the cells of
    // a grid, from anywhere in memory for every path. middles[k] belongs to path ids[k]. Returns
    // how many paths it listed.
    std::size_t list_quiet_paths(const std::vector<Point>& middles,
                                 const std::vector<std::uint32_t>& ids);

    std::size_t count_ = 0;
    double tol_ = 0;
    bool gates_ready_ = false;
    // What may_match reads of a path, side by side: a candidate costs one trip to memory.
    struct Gate {
        Point centroid, first, last, middle;
        double length = 0;
    };
    std::vector<Gate> gate_;
    PathPointGrid by_centroid_;
    PathPointGrid by_end_;  // first and last samples
    PathPointGrid by_middle_;
    // Paths with listed candidates, and those candidates: ascending, all j > i passing may_match.
    std::vector<char> listed_;
    std::vector<std::uint32_t> list_begin_, list_;
};

}  // namespace dxfclean::cleanup
