#pragma once
#include "model/geometry.hpp"

namespace dxfclean::cleanup {

// Cuts narrow spikes (fold angle below 10 degrees) out of paths.
void remove_spike(PathList& paths);

}  // namespace dxfclean::cleanup
