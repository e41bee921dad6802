#pragma once
// Plain versions of passes 1 to 4, written loop for loop from the description of their behaviour
// (full rescans, the loop over all later paths, a hash of sets, the walk over all paths longest
// first with the grid and the exhaustive fallback). Slow on purpose; the tests hold the real passes
// to exactly their results.

#include <cstddef>

#include "model/geometry.hpp"

namespace dxfclean::reference {

void pass1(PathList& paths);
void remove_dup(PathList& paths, double tol);
void pass3(PathList& paths);
std::size_t remove_online(PathList& paths, double tol);
void pass4(PathList& paths, bool skip_tiny);

}  // namespace dxfclean::reference
