#pragma once
#include <cstddef>

#include "model/geometry.hpp"

namespace dxfclean::cleanup {

// Splits paths that cross themselves, one crossing per path per iteration, at most 10 iterations.
// Returns how many crossings it split at.
std::size_t check_selfintersection(PathList& paths);

}  // namespace dxfclean::cleanup
