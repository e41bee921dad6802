/*
 * Sums rapid moves by carrying the cutter's position from one path to the next.
 */
#include "cleanup/order/travel.hpp"

#include <cmath>

#include "model/bbox.hpp"

namespace dxfclean::cleanup {

Point cut_start(const PathList& paths) {
    const auto box = bounding_box(paths);
    return box ? Point{box->minx, box->miny} : Point{};
}

double travel_length(const PathList& paths, const Point& start) {
    double sum = 0;
    Point at = start;
    for (const Path& path : paths) {
        // Skipping leaves `at` unchanged, so the next move still starts from the last real cut.
        if (path.points.empty()) continue;
        const Point& first = path.points.front();
        sum += std::hypot(first.x - at.x, first.y - at.y);
        at = cut_end(path);
    }
    return sum;
}

}  // namespace dxfclean::cleanup
