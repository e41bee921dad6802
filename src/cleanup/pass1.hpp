#pragma once
#include "model/geometry.hpp"

namespace dxfclean::cleanup {

// Removes reversal points (zero-width spikes) inside every path; never changes the number, order
// or flags of the paths.
void pass1(PathList& paths);

}  // namespace dxfclean::cleanup
