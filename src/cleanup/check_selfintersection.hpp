#pragma once
#include <cstddef>
#include <cstdint>

#include "model/geometry.hpp"

namespace dxfclean::cleanup {

// Splits paths that cross themselves, one crossing per path per iteration, at most 10 iterations.
// Returns how many crossings it split at.
// A drawing whose paths cross themselves so densely that finding the crossings would test more
// segment pairs than a second or so of work stops with dxfclean::Error ("too many self-crossings
// to split: N segment pairs tested; ..."), leaving the drawing of the last completed iteration.
std::size_t check_selfintersection(PathList& paths);

// The same with the bound of work given: at most about `max_pair_tests` segment pairs tested.
std::size_t check_selfintersection(PathList& paths, std::uint64_t max_pair_tests);

}  // namespace dxfclean::cleanup
