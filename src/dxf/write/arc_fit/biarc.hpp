#pragma once
// The biarc between two points with given tangents: two arcs, tangent to each other where they
// meet, the first leaving `p0` along `t0`, the second reaching `p1` along `t1`. The meeting point
// is the one where both arcs' tangent lengths are equal, which keeps them balanced.

#include <optional>

#include "dxf/write/arc_fit/arc_piece.hpp"

namespace dxfclean::dxf::arc_fit {

struct Biarc {
    ArcPiece first, second;
    int count = 2;  // 1 when the meeting point is an end and only one arc remains (in `first`)
};

// The arc from `from` to `to` that leaves along the unit vector `tangent`; nothing when it would
// turn by more than a half circle.
std::optional<ArcPiece> arc_leaving(const Point& from, const Vec& tangent, const Point& to);

// Nothing when the points coincide, the tangents make no biarc, or an arc would turn by more
// than a half circle. `t0` and `t1` are unit vectors.
std::optional<Biarc> make_biarc(const Point& p0, const Vec& t0, const Point& p1, const Vec& t1);

}  // namespace dxfclean::dxf::arc_fit
