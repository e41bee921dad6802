#pragma once
// Where a path starts and which way it runs, changed without touching its shape: the points are
// only permuted, never moved, added or dropped.

#include <cstddef>

#include "model/geometry.hpp"

namespace dxfclean::cleanup {

// A closed path made to start at its point `vertex`: the points are rotated, the outline stays.
void rotate_to(Path& path, std::size_t vertex);

// The path run the other way. A closed path keeps its first point (p0 pn-1 ... p1), so that the
// cutter still arrives where it did; an open path is simply reversed and starts at its other end.
void reverse_sense(Path& path);

}  // namespace dxfclean::cleanup
