#pragma once
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "model/geometry.hpp"

namespace dxfclean::cleanup {

// Removes paths that trace the same course as another path; of each pair the one with more
// points stays. Both return how many paths they removed.
std::size_t pass2(PathList& paths, std::optional<double> tolerance = std::nullopt);
std::size_t remove_dup(PathList& paths, double tol);

// Cumulative lengths: cum[0] = 0, cum[k] = cum[k-1] + |p[k] - p[k-1]|.
std::vector<double> cumul(const std::vector<Point>& points);
// The same, appended to `out`.
void append_cumul(const std::vector<Point>& points, std::vector<double>& out);

// The point at fraction t of the length along `points`.
Point sample_at(const std::vector<Point>& points, std::span<const double> cum, double total_len,
                double t);

}  // namespace dxfclean::cleanup
