#pragma once
#include <cstddef>
#include <optional>

#include "model/geometry.hpp"

namespace dxfclean::cleanup {

// Removes reversal points (zero-width spikes) inside every path; never changes the number, order
// or flags of the paths. Returns how many reversal points it removed. `tolerance`, when given,
// replaces the drawing tolerance derived from the bounding box (so in passes 2 to 4).
std::size_t pass1(PathList& paths, std::optional<double> tolerance = std::nullopt);

}  // namespace dxfclean::cleanup
