#pragma once
#include <cstddef>

#include "model/geometry.hpp"

namespace dxfclean::cleanup {

// Removes reversal points (zero-width spikes) inside every path; never changes the number, order
// or flags of the paths. Returns how many reversal points it removed.
std::size_t pass1(PathList& paths);

}  // namespace dxfclean::cleanup
