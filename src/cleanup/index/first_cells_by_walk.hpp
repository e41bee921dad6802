#pragma once
// The first created cell of many shared ranges at once (what FirstCellFinder::first_cell answers
// one at a time), by one walk over the segments in their order instead of an index of all of
// them: the few ranges asked about are filed by cell, and each segment only looks up its own
// cells. Pays when the ranges are few against the segments, as the overlaps of a drawing are.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "cleanup/index/first_shared_cell.hpp"

namespace dxfclean::cleanup::detail {

struct SharedRange {
    CellRect shared;  // non-empty, within the range of segment `owner`
    std::uint32_t owner;
};

// Per query, the first created cell of its shared range in the grid of the segments whose cell
// ranges rect_of(0), rect_of(1), ... gives. rect_of is called in ascending order, at most up to
// the largest owner.
std::vector<CellOrder> first_cells_by_walk(const std::vector<SharedRange>& queries,
                                           const std::function<CellRect(std::size_t)>& rect_of);

}  // namespace dxfclean::cleanup::detail
