#pragma once
// An order of cutting: the paths in turn, and for each the point where its cut begins (any vertex
// of a closed path, either end of an open one).

#include <cmath>
#include <cstddef>
#include <vector>

#include "model/geometry.hpp"

namespace dxfclean::cleanup {

struct Tour {
    std::vector<std::size_t> order;  // paths with points, in the order they are cut
    std::vector<std::size_t> start;  // by path: the point its cut begins at (open: 0 or last)
};

inline const Point& entry_point(const PathList& paths, const Tour& tour, std::size_t path) {
    return paths[path].points[tour.start[path]];
}

// A closed path ends where it began, an open one at its other end.
inline const Point& exit_point(const PathList& paths, const Tour& tour, std::size_t path) {
    const Path& p = paths[path];
    const std::size_t s = tour.start[path];
    return p.closed ? p.points[s] : p.points[p.points.size() - 1 - s];
}

inline double distance(const Point& a, const Point& b) {
    return std::hypot(b.x - a.x, b.y - a.y);
}

// The rapid moves from `from` through the tour, summed as travel_length sums those of the
// drawing the tour makes.
inline double tour_length(const PathList& paths, const Tour& tour, const Point& from) {
    double sum = 0;
    Point at = from;
    for (std::size_t path : tour.order) {
        const Point& first = entry_point(paths, tour, path);
        sum += std::hypot(first.x - at.x, first.y - at.y);
        at = exit_point(paths, tour, path);
    }
    return sum;
}

}  // namespace dxfclean::cleanup
