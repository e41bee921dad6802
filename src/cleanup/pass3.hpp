#pragma once
#include <cstddef>
#include <optional>
#include <vector>

#include "model/geometry.hpp"

namespace dxfclean::cleanup {

struct TrimCounts {
    std::size_t ends_trimmed = 0;    // successful trims; each cuts one end of one path
    std::size_t points_removed = 0;  // net: a cut point that replaces an end does not count
};

// Cuts doubled end stretches off open paths.
TrimCounts pass3(PathList& paths, std::optional<double> tolerance = std::nullopt);

// The four attempts of a trim, in the order they are made: path a's last end against path b
// forward, then against b reversed, then a's first end against b forward and reversed.
constexpr unsigned kAllTrimAttempts = 0xF;

// Trims path idx_a against path idx_b; returns max(points removed, 1) when it trims, else 0.
// `attempts` (bit k: attempt k) leaves out attempts known to find nothing.
int trim_overlap(PathList& paths, std::size_t idx_a, std::size_t idx_b, double tol,
                 unsigned attempts = kAllTrimAttempts);

struct EndOverlap {
    std::size_t count = 0;    // whole segments at the end of pts_a that are covered
    std::optional<Point> cut; // where a partly covered segment is to be cut
    bool operator==(const EndOverlap&) const = default;
};

EndOverlap check_end_overlap(const std::vector<Point>& pts_a, const std::vector<Point>& pts_b,
                             std::size_t max_a, std::size_t max_b, double tol);

}  // namespace dxfclean::cleanup
