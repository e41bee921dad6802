#pragma once
// The rapid moves of a drawing cut in its file order: the cutter starts at the lower-left corner
// of the drawing's extents and cuts each path from its first point in its own direction; a closed
// path ends where it started, an open one at its last point.

#include <optional>

#include "model/geometry.hpp"

namespace dxfclean::cleanup {

// Rapid-move lengths in drawing units: in file order before the step, and after it.
struct Travel {
    double before = 0;
    double after = 0;
    bool operator==(const Travel&) const = default;
};

// (minx, miny) of all points; the origin for a drawing without points.
Point cut_start(const PathList& paths);

// Where the cutter is after cutting `path` (which has points).
inline const Point& cut_end(const Path& path) {
    return path.closed ? path.points.front() : path.points.back();
}

// The sum of the moves from `start` to the first point of each path and from the end of each cut
// to the start of the next. Paths without points are passed over.
double travel_length(const PathList& paths, const Point& start);

}  // namespace dxfclean::cleanup
