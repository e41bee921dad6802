#include "model/bbox.hpp"

#include <algorithm>

namespace dxfclean {

Extents points_box(const std::vector<Point>& pts) {
    Extents box = point_box(pts.front());
    for (const Point& p : pts) grow(box, p);
    return box;
}

std::optional<Extents> bounding_box(const PathList& paths) {
    std::optional<Extents> box;
    for (const Path& path : paths) {
        for (const Point& p : path.points) {
            if (!box)
                box = point_box(p);
            else
                grow(*box, p);
        }
    }
    return box;
}

Extents extents_or_zero(const PathList& paths) {
    return bounding_box(paths).value_or(Extents{});
}

BboxTol get_bbox_tol(const PathList& paths) {
    const auto box = bounding_box(paths);
    if (!box) return {1.0, 1e-06};
    const double size = std::max({box->maxx - box->minx, box->maxy - box->miny, 1.0});
    return {size, std::max(size * 0.0001, 1e-06)};
}

BboxTol get_bbox_tol(const PathList& paths, std::optional<double> fixed) {
    BboxTol bt = get_bbox_tol(paths);
    if (fixed) bt.tol = *fixed;
    return bt;
}

}  // namespace dxfclean
