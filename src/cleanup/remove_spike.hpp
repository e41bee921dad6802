#pragma once
#include <cstddef>

#include "model/geometry.hpp"

namespace dxfclean::cleanup {

// Cuts narrow spikes (fold angle below 10 degrees) out of paths; returns how many it cut.
std::size_t remove_spike(PathList& paths);

}  // namespace dxfclean::cleanup
