#pragma once
#include "model/geometry.hpp"

namespace dxfclean::cleanup {

// Splits paths that cross themselves, one crossing per path per iteration, at most 10 iterations.
void check_selfintersection(PathList& paths);

}  // namespace dxfclean::cleanup
