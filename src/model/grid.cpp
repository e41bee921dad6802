/*
 * Holds the out-of-line parts of the cell index calculation: the error for a coordinate without a
 * cell, and the variant that clamps instead of throwing.
 */
#include "model/grid.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "common/error.hpp"

namespace dxfclean {
namespace {

// Shortest form that reads back: a coordinate of 1e300 stays "1e+300", not 301 digits.
std::string shortest(double v) {
    char buf[32];
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

}  // namespace

void detail::throw_unplaceable(double v, double cell) {
    const std::string grid = " the cleanup grid (cell size " + shortest(cell) + ")";
    if (std::isnan(v)) throw Error("coordinate nan is not a number and has no cell in" + grid);
    throw Error("coordinate " + shortest(v) + " is too large for" + grid +
                ": the drawing's coordinates are too large to clean");
}

std::int64_t held_cell_index(double v, double cell) {
    const double q = std::floor(v / cell);
    // Only NaN differs from itself. Both NaN and out-of-range values must be dealt with before the
    // cast, because converting them to an integer is undefined.
    return q != q ? 0 : static_cast<std::int64_t>(std::clamp(q, -max_cell_index, max_cell_index));
}

}  // namespace dxfclean
