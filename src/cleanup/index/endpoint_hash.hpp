#pragma once
// The endpoint hash of the end-overlap trimming: path j is a candidate of path i when an end point
// of j lies in one of the nine cells around the cell of an end point of i. Each end point is filed
// once, under its own cell, and a lookup visits the nine cells around it, which finds exactly the
// paths that filing under nine cells and looking up one would find.

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "cleanup/index/end_cells.hpp"
#include "model/geometry.hpp"

namespace dxfclean::cleanup {

class EndpointHash {
  public:
    // Registers the first and the last point of every path of at least 2 points, in index order.
    EndpointHash(const PathList& paths, double cell_size);
    // The same with only the paths whose `filed` is set registered; every end point is still
    // placed, so that a drawing too large for the grid fails alike.
    EndpointHash(const PathList& paths, double cell_size, const std::vector<char>* filed);

    // The hash of the next iteration when only the paths `changed` (ascending) were trimmed since
    // this one was built: the other paths keep their end points, hence their keys.
    void refresh(const PathList& paths, const std::vector<std::size_t>& changed);

    // Candidates of path i (which must have been registered), without i, in ascending order.
    void candidates(std::size_t i, std::vector<std::size_t>& out) const;

    // Whether path j is among the candidates of path i.
    bool is_candidate(std::size_t i, std::size_t j) const;

  private:
    // The lists of the cells around path i's end points, each cell once.
    std::size_t neighbour_lists(std::size_t i, const std::vector<std::uint32_t>* lists[18]) const;

    // The cell lists are built on the first lookup: most turns never need them.
    void build_cells() const;
    mutable bool built_ = false;
    mutable std::unordered_map<CellKey, std::vector<std::uint32_t>, CellKeyHash> cells_;
    double cell_size_;
    std::vector<EndCells> keys_;
    std::vector<char> registered_;
    mutable std::vector<std::uint64_t> bits_;  // scratch for ordering large candidate sets
};

}  // namespace dxfclean::cleanup
