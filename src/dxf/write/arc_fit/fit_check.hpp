#pragma once
// Whether pieces written for positions i to j of an outline keep to the distance: every point
// lies within `tol` of them, in order along them, and they stay within `tol` (plus the chord's
// allowance) of the chords, tested at each chord's middle and at the middle and quarters of each
// piece.

#include <cstddef>
#include <span>

#include "dxf/write/arc_fit/arc_piece.hpp"
#include "dxf/write/arc_fit/outline.hpp"

namespace dxfclean::dxf::arc_fit {

bool pieces_fit(const Outline& outline, std::size_t i, std::size_t j,
                std::span<const ArcPiece> pieces, double tol);

// The point a fraction of the way along a piece (by angle for an arc).
Point point_along(const ArcPiece& piece, double fraction);

// The largest distance of the points i to j from the chord between positions i and j.
double chord_deviation(const Outline& outline, std::size_t i, std::size_t j);

}  // namespace dxfclean::dxf::arc_fit
