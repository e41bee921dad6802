#include "frame/hit_test.hpp"

#include <algorithm>
#include <cmath>

namespace dxfclean::frame {

double point_dist(Point p, Point a, Point b) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    if (dx == 0 && dy == 0) return std::hypot(p.x - a.x, p.y - a.y);
    const double t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy);
    Point nearest{a.x + t * dx, a.y + t * dy};
    if (t < 0) {
        nearest = a;
    } else if (t > 1) {
        nearest = b;
    }
    return std::hypot(p.x - nearest.x, p.y - nearest.y);
}

namespace {

// Segments are looked at in blocks; a block whose points all lie far from the cursor is passed over
// without converting them. Rounding to pixels is monotonic, so the rounded box of the block's
// drawing-unit box holds every rounded point of the block.
constexpr std::size_t block_segments = 64;
constexpr std::size_t prefetch_distance = 8;

struct Search {
    const ViewTransform& view;
    Point cursor;
    double bestd;
    std::optional<std::size_t> best;
    bool can_skip;  // false when the transform is not finite: then every block is converted

    Point pixel(const Point& p) const {
        const auto [x, y] = view.world2screen(p.x, p.y);
        return {static_cast<double>(x), static_cast<double>(y)};
    }

    void consider(std::size_t index, Point a, Point b) {
        const double d = point_dist(cursor, a, b);
        if (d < bestd) {
            bestd = d;
            best = index;
        }
    }

    // True when every point of pts[first..last] lies more than bestd (plus a pixel of slack for
    // the arithmetic of point_dist) from the cursor.
    bool far_away(const std::vector<Point>& pts, std::size_t first, std::size_t last) const {
        double minx = pts[first].x, maxx = minx, miny = pts[first].y, maxy = miny;
        double finite = 0;  // stays 0 unless a coordinate is infinite or not a number
        for (std::size_t i = first; i <= last; ++i) {
            const double x = pts[i].x, y = pts[i].y;
            minx = x < minx ? x : minx;
            maxx = x > maxx ? x : maxx;
            miny = y < miny ? y : miny;
            maxy = y > maxy ? y : maxy;
            finite += (x - x) + (y - y);
        }
        if (finite != 0) return false;
        const auto [left, top] = view.world2screen(minx, maxy);
        const auto [right, bottom] = view.world2screen(maxx, miny);
        const double reach = bestd + 1;
        return cursor.x < left - reach || cursor.x > right + reach || cursor.y < top - reach ||
               cursor.y > bottom + reach;
    }

    void path(std::size_t index, const Path& path) {
        const std::vector<Point>& pts = path.points;
        const std::size_t n = pts.size();
        if (n < 2) return;
        for (std::size_t first = 0; first + 1 < n; first += block_segments) {
            const std::size_t last = std::min(first + block_segments, n - 1);
            if (can_skip && far_away(pts, first, last)) continue;
            Point a = pixel(pts[first]);
            for (std::size_t i = first + 1; i <= last; ++i) {
                const Point b = pixel(pts[i]);
                consider(index, a, b);
                a = b;
            }
        }
        if (path.closed) consider(index, pixel(pts[n - 1]), pixel(pts[0]));
    }
};

}  // namespace

std::optional<std::size_t> hit_test(const PathList& paths, const ViewTransform& view, double sx,
                                    double sy, double tol) {
    const bool finite_view = std::isfinite(view.scale) && view.scale >= 0 &&
                             std::isfinite(view.translate_x) && std::isfinite(view.translate_y);
    Search search{view, {sx, sy}, tol + 1, std::nullopt, finite_view && std::isfinite(tol)};
    for (std::size_t i = 0; i < paths.size(); ++i) {
        // Each path's points live in an allocation of their own, often far from the previous
        // one; asking for them early lets the memory fetches overlap.
        if (i + prefetch_distance < paths.size()) {
            __builtin_prefetch(paths[i + prefetch_distance].points.data());
        }
        search.path(i, paths[i]);
    }
    if (search.bestd <= tol) return search.best;
    return std::nullopt;
}

}  // namespace dxfclean::frame
