#pragma once
#include <cstddef>

#include "model/geometry.hpp"

namespace dxfclean::cleanup {

// Removes tiny open paths (unless skip_tiny) and paths lying wholly along another path.
void pass4(PathList& paths, bool skip_tiny = false);

// One covered-path search; returns how many paths it removed.
std::size_t remove_online(PathList& paths, double tol);

}  // namespace dxfclean::cleanup
