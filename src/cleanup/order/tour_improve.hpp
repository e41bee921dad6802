#pragma once
// Shorter rapid moves for a tour that keeps every path after the paths it holds: segment
// reversals (2-opt) and moves of one to three paths elsewhere (Or-opt), both within a window of
// the tour, and a fresh choice of where each path starts given its neighbours. A change is made
// only when it shortens the tour and keeps the order of every holding pair.

#include "cleanup/order/containment.hpp"
#include "cleanup/order/tour.hpp"

namespace dxfclean::cleanup {

struct ImproveLimits {
    std::size_t window = 24;  // how far apart in the tour two changed links may lie
    std::size_t rounds = 8;   // passes over the tour; fewer once one shortens it by under 1/2000
};

// Returns the tour's length after the changes, from `from`.
double improve_tour(const PathList& paths, const Containment& containment, const Point& from,
                    Tour& tour, const ImproveLimits& limits = {});

}  // namespace dxfclean::cleanup
