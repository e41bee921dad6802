#pragma once
// Arcs found again in a path, for output that can hold them (LWPOLYLINE bulges, SVG arc commands).
//
// Import flattens arcs, circles and curves of constant radius into chords of equal length that
// turn by equal angles. A run of at least 4 consecutive points (3 chords or more) whose chords are
// of equal length and whose turns are of equal angle and the same sense, each turn at most 11
// degrees, all within a relative 1e-6, and every point within 1e-6 of the radius from the circle
// through the run's first, middle and last points, is such an arc. A drawn polygon stays a
// polygon (a hexagon turns 60 degrees at every corner) and a straight stretch, which does not
// turn, stays straight.
//
// Runs are taken from the path's first point on: each maximal run in turn, the next one starting
// at or after the end of the one before. A closed path is read from its first point round to it
// again, so a run may end with the closing chord; one that is the whole path makes a closed
// polyline of arcs. Every vertex written is one of the path's points, in order; a run is written
// as arcs of at most a half circle each, so one of more than 180 degrees takes two vertices or
// more.

#include <vector>

#include "model/geometry.hpp"

namespace dxfclean::dxf {

// One vertex as written and the stretch that leaves it: straight (bulge 0) or an arc whose
// bulge is tan(included angle / 4), positive counter-clockwise, as LWPOLYLINE stores it. The
// stretch leaving the last vertex of a closed path ends at the first.
struct ArcVertex {
    Point p;
    double bulge = 0;
    bool operator==(const ArcVertex&) const = default;
};

// The vertices of `path` with the arcs found in it; every point with bulge 0 when it has none.
std::vector<ArcVertex> arc_vertices(const Path& path);

// The circle of a stretch from `from` to `to` with `bulge` (not 0).
struct ArcGeometry {
    Point centre;
    double radius = 0;
    double included = 0;  // signed included angle in radians, positive counter-clockwise
};
ArcGeometry arc_geometry(const Point& from, const Point& to, double bulge);

// Grows the box min/max by the stretch from `from` to `to` with `bulge`: its ends and, for an
// arc, the extreme points of its circle that it passes.
void grow_by_stretch(const Point& from, const Point& to, double bulge, Point& min, Point& max);

}  // namespace dxfclean::dxf
