#include "model/bbox.hpp"

#include <algorithm>

namespace dxfclean {

std::optional<Extents> bounding_box(const PathList& paths) {
    std::optional<Extents> box;
    for (const Path& path : paths) {
        for (const Point& p : path.points) {
            if (!box) {
                box = Extents{p.x, p.y, p.x, p.y};
                continue;
            }
            box->minx = std::min(box->minx, p.x);
            box->miny = std::min(box->miny, p.y);
            box->maxx = std::max(box->maxx, p.x);
            box->maxy = std::max(box->maxy, p.y);
        }
    }
    return box;
}

Extents extents_or_zero(const PathList& paths) { return bounding_box(paths).value_or(Extents{}); }

BboxTol get_bbox_tol(const PathList& paths) {
    const auto box = bounding_box(paths);
    if (!box) return {1.0, 1e-06};
    const double size = std::max({box->maxx - box->minx, box->maxy - box->miny, 1.0});
    return {size, std::max(size * 0.0001, 1e-06)};
}

}  // namespace dxfclean
