/*
 * Permutes a path's own point list in place to change its first point or its direction.
 */
#include "cleanup/order/path_start.hpp"

#include <algorithm>

namespace dxfclean::cleanup {

void rotate_to(Path& path, std::size_t vertex) {
    // With vertex 2, p0 p1 p2 p3 becomes p2 p3 p0 p1; an index past the end changes nothing.
    if (vertex == 0 || vertex >= path.points.size()) return;
    std::rotate(path.points.begin(), path.points.begin() + static_cast<std::ptrdiff_t>(vertex),
                path.points.end());
}

void reverse_sense(Path& path) {
    if (path.points.size() < 2) return;
    if (path.closed) {
        std::reverse(path.points.begin() + 1, path.points.end());
    } else {
        std::reverse(path.points.begin(), path.points.end());
    }
}

}  // namespace dxfclean::cleanup
