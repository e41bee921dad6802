#pragma once
// The baseline order: from where the cutter stands, always the nearest point where a path that is
// free to cut may begin. A path is free once every path it holds has been cut.

#include "cleanup/order/containment.hpp"
#include "cleanup/order/tour.hpp"

namespace dxfclean::cleanup {

// Every path with points appears once. Should the holding relation have a cycle (outlines that
// cross each other can make one), the waiting path of lowest index is freed to break it.
Tour nearest_neighbour_tour(const PathList& paths, const Containment& containment,
                            const Point& from);

}  // namespace dxfclean::cleanup
