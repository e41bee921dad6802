/*
 * Folds a drawing's points into an axis-parallel box and derives the cleanup tolerance from its
 * size. Tolerance and extent check both start from bounding_box, which walks every point again on
 * each call, so nothing is cached and edited paths need no invalidation. The extent check throws
 * once a side of the box has no finite length.
 */
#include "model/bbox.hpp"

#include <algorithm>
#include <charconv>
#include <string>

#include "common/error.hpp"

namespace dxfclean {

// The first point seeds the box; front() on an empty vector is undefined, so callers must pass at
// least one point.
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
    // A 200 x 50 drawing gets size 200 and tol 0.02; one only 0.3 across is sized as 1.0 and gets
    // 0.0001.
    return {size, std::max(size * 0.0001, 1e-06)};
}

BboxTol get_bbox_tol(const PathList& paths, std::optional<double> fixed) {
    BboxTol bt = get_bbox_tol(paths);
    if (fixed) bt.tol = *fixed;
    return bt;
}

namespace {

std::string shortest(double v) {
    char buf[32];
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

// The side of the box farther from the origin, which made its span overflow.
double farther(double low, double high) {
    // A comparison with NaN is false, so the isnan test is what picks a NaN low; a NaN high falls
    // through to high.
    return std::abs(low) >= std::abs(high) || std::isnan(low) ? low : high;
}

}  // namespace

void require_finite_extent(const PathList& paths) {
    if (const auto box = bounding_box(paths)) require_finite_extent(*box);
}

void require_finite_extent(const Extents& box) {
    // Finite corners can still overflow here: -1e308 to 1e308 gives an infinite width.
    const double width = box.maxx - box.minx, height = box.maxy - box.miny;
    const bool wide = !std::isfinite(width);
    if (!wide && std::isfinite(height)) return;
    const double coordinate = wide ? farther(box.minx, box.maxx) : farther(box.miny, box.maxy);
    throw Error("coordinate " + shortest(coordinate) + " is too large for the drawing's extent (" +
                (wide ? "width " + shortest(width) : "height " + shortest(height)) +
                "): the drawing's coordinates are too large to clean");
}

}  // namespace dxfclean
