#pragma once
// The direction a smooth curve through the points has at a point, from the circle through three
// neighbouring points: the one centred on it, or the one just before or after it, whichever spans
// the shortest stretch (so that where short chords meet a long straight one, the tangent comes
// from the short chords' circle and runs along the straight chord, as a fillet meets its line).

#include <cstddef>

#include "dxf/write/arc_fit/outline.hpp"

namespace dxfclean::dxf::arc_fit {

// The unit tangent at position k from at most `before` points before it and `after` points
// after it (each at most 2 is used; a closed path reads round its first point).
Vec estimate_tangent(const Outline& outline, std::size_t k, std::size_t before, std::size_t after);

}  // namespace dxfclean::dxf::arc_fit
