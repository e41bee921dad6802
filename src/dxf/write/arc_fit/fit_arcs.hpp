#pragma once
// A path rewritten as lines and arcs within a distance, for output that can hold arcs
// (LWPOLYLINE bulges, SVG arc commands): what CAM programs call arc fitting.
//
// - Every point of the path lies within `dist` of the written curve, and the curve within `dist`
//   of the path, except that beside a chord it may bulge out by as much more as the circle
//   through the chord and the point before or after it does, where the chord's end between them
//   turns gently (less than 20 degrees). That is how an arc flattened into chords comes back as
//   the arc.
// - A point where the path turns by 20 degrees or more is a corner: it stays a vertex, and the
//   fitting starts afresh there. Between corners the pieces meet in the same direction (biarcs:
//   pairs of arcs through points with given tangents, the tangents estimated from the points).
// - Straight stretches stay lines; an arc is at most a half circle; one flatter than the distance
//   can show is a line.
// - A closed path stays closed and starts at its first point; an open path keeps its ends
//   exactly. A path of fewer than 3 distinct points is written as it is.

#include <vector>

#include "dxf/write/arc_runs.hpp"
#include "model/geometry.hpp"

namespace dxfclean::dxf {

// The vertices and bulges to write for `path`; `dist` a finite number > 0.
std::vector<ArcVertex> fit_arcs(const Path& path, double dist);

}  // namespace dxfclean::dxf
