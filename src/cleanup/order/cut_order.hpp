#pragma once
// The step "order": the paths put in an order fit for a cutter that cuts in file order. What lies
// inside a closed path is cut before it, at any depth; the cutter starts at the lower-left corner
// of the drawing's extents and the rapid moves between cuts are kept short; a closed path starts
// at the vertex where the cutter arrives, an open one at its nearer end. Optionally the closed
// paths are turned to run one way on outer contours and the other way on holes. Only the order,
// the start of each path and its sense change: every path keeps its shape, point for point.

#include <cstddef>

#include "cleanup/order/cut_sense.hpp"
#include "cleanup/order/travel.hpp"
#include "model/geometry.hpp"

namespace dxfclean::cleanup {

struct OrderSettings {
    bool reorder = true;  // false: only the senses, each path where it is and starting as it did
    bool improve = true;  // false: the plain nearest-neighbour order (the baseline)
    CutDirection direction = CutDirection::keep;
};

struct OrderCounts {
    Travel travel;                     // in file order before, and after the step
    double nearest_neighbour = 0;      // the baseline's travel (the travel before without reorder)
    std::size_t senses_changed = 0;    // closed paths turned round for the direction
};

// Replaces `paths` at its very end, so that a failure part-way leaves the drawing as it was.
OrderCounts order_paths(PathList& paths, const OrderSettings& settings);

}  // namespace dxfclean::cleanup
