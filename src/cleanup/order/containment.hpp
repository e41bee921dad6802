#pragma once
// Which closed paths hold which paths: a path, open or closed, whose points all lie inside a
// closed path (on its outline counts as inside) must be cut before that closed path. Candidates
// come from a spatial index of the closed paths' boxes; only a closed path whose box holds the
// whole path is tested point by point.

#include <cstddef>
#include <vector>

#include "model/geometry.hpp"

namespace dxfclean::cleanup {

struct Containment {
    // The closed paths holding path i: holders[start[i] .. start[i + 1]), ascending.
    std::vector<std::size_t> start;
    std::vector<std::size_t> holders;

    std::size_t depth(std::size_t i) const { return start[i + 1] - start[i]; }
    const std::size_t* begin(std::size_t i) const { return holders.data() + start[i]; }
    const std::size_t* end(std::size_t i) const { return holders.data() + start[i + 1]; }
};

// Closed paths of at least three points hold; a path without points is held by nothing. Two
// closed paths that hold each other (the same outline twice) are taken as the one of lower index
// inside the other, so that the relation has no cycle of two.
Containment find_containment(const PathList& paths);

}  // namespace dxfclean::cleanup
