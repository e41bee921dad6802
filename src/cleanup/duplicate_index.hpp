#pragma once
// Candidate search of the duplicate path removal. Two paths can only match when their centroids
// lie within 20 tol and their lengths within 10 tol, and when the first sample of the one lies
// within tol of the first or the last sample of the other. Two grids file the paths by these
// quantities; for each path the smaller of its two neighbourhoods gives the candidates, which are
// then compared in ascending index exactly as a loop over all later paths would compare them.

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "model/geometry.hpp"

namespace dxfclean::cleanup {

struct PathSummary {
    std::vector<double> cum;
    double length = 0;
    double cx = 0;
    double cy = 0;
};

std::vector<PathSummary> summarize(const PathList& paths);

// The full duplicate test of two paths: centroid gate, length gate, then sampling both ways.
bool paths_match(const PathSummary& a, const PathSummary& b, const PathList& paths,
                 std::size_t ia, std::size_t ib, double tol);

class DuplicateIndex {
public:
    DuplicateIndex(const PathList& paths, const std::vector<PathSummary>& sums, double tol);

    // Unmarked paths j > i that may match path i, ascending. Every path that matches is among
    // them.
    void candidates(std::size_t i, const std::vector<char>& marked, std::vector<std::size_t>& out);

private:
    struct Key {
        std::int64_t a = 0, b = 0, c = 0;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const noexcept;
    };
    struct Cell {
        std::vector<std::uint32_t> ids;
        std::size_t head = 0;  // entries before head are at most the last path asked about
    };
    using Grid = std::unordered_map<Key, Cell, KeyHash>;

    // The existing cells of the 3 x 3 (x 3) neighbourhood of key, and how many entries they hold.
    std::size_t neighbourhood(Grid& grid, const Key& key, bool third_axis,
                              std::vector<Cell*>& cells) const;
    static void collect(Cell& cell, std::size_t i, const std::vector<char>& marked,
                        std::vector<std::size_t>& out);

    std::size_t count_ = 0;
    bool indexed_ = false;       // false: every later path is a candidate
    bool by_start_ = false;      // the start grid is usable
    Grid by_shape_;              // centroid x, centroid y, length
    Grid by_end_;                // first sample and last sample
    std::vector<Key> shape_key_; // per path
    std::vector<Key> start_key_; // per path: cell of its first sample
    std::vector<Cell*> end_cells_, shape_cells_;
};

}  // namespace dxfclean::cleanup
