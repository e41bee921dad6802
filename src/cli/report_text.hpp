#pragma once
// Small pieces of the tool's report lines.

#include <cstddef>
#include <string>

#include "model/geometry.hpp"

namespace dxfclean::cli {

struct PathCounts {
    std::size_t paths = 0;
    std::size_t closed = 0;
    std::size_t open = 0;
    std::size_t points = 0;
};

PathCounts count_paths(const PathList& paths);

// "12 paths (closed 10, open 2)"
std::string describe_counts(const PathCounts& counts);

// Shortest form that reads back to the same double.
std::string format_number(double value);

// Seconds with three decimals.
std::string format_seconds(double seconds);

}  // namespace dxfclean::cli
