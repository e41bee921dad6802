#pragma once
// The last touches on a fitted path: an arc flatter than the distance can show (bulging less than
// a hundredth of it from its chord and turning less than a tenth of a degree from end to end)
// becomes a line, and neighbouring pieces that are one line, or one arc of a single circle and
// at most a half circle, become one piece. The first piece's start and the last piece's end stay.

#include <vector>

#include "dxf/write/arc_fit/arc_piece.hpp"

namespace dxfclean::dxf::arc_fit {

std::vector<ArcPiece> tidy_pieces(const std::vector<ArcPiece>& pieces, double dist);

}  // namespace dxfclean::dxf::arc_fit
