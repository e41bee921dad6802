#pragma once
#include <cstddef>
#include <optional>

#include "model/geometry.hpp"

namespace dxfclean::cleanup {

struct Pass4Counts {
    std::size_t tiny_removed = 0;  // always 0 with skip_tiny
    std::size_t covered_removed = 0;
};

// Removes tiny open paths (unless skip_tiny) and paths lying wholly along another path.
Pass4Counts pass4(PathList& paths, bool skip_tiny = false,
                  std::optional<double> tolerance = std::nullopt);

// One covered-path search; returns how many paths it removed.
std::size_t remove_online(PathList& paths, double tol);

}  // namespace dxfclean::cleanup
