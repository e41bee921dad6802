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
// without converting them to pixels. "Far" is judged in drawing units against a window around the
// cursor that is two pixels wider on every side than the reach of the search: the arithmetic of
// the conversion errs by far less than that while coordinates stay below max_magnitude, so every
// block passed over would also fail the exact pixel test in `consider`.
constexpr std::size_t block_segments = 64;
constexpr std::size_t prefetch_distance = 8;
constexpr double max_magnitude = 1e12;

struct Search {
    const ViewTransform& view;
    Point cursor;
    double bestd;
    std::optional<std::size_t> best;
    bool can_skip;  // the window is only trusted for a finite, moderate transform
    double wx_lo = 0, wx_hi = 0, wy_lo = 0, wy_hi = 0;

    void update_window() {
        const double reach = bestd + 1 + 2;
        wx_lo = (cursor.x - reach - view.translate_x) / view.scale;
        wx_hi = (cursor.x + reach - view.translate_x) / view.scale;
        wy_lo = (view.translate_y - (cursor.y + reach)) / view.scale;
        wy_hi = (view.translate_y - (cursor.y - reach)) / view.scale;
    }

    Point pixel(const Point& p) const {
        const auto [x, y] = view.world2screen(p.x, p.y);
        return {static_cast<double>(x), static_cast<double>(y)};
    }

    void consider(std::size_t index, Point a, Point b) {
        // The nearest point of the segment lies in its box: a box farther away than bestd (plus
        // a pixel for the arithmetic of point_dist) cannot hold a better distance.
        const double reach = bestd + 1;
        if (cursor.x < std::min(a.x, b.x) - reach || cursor.x > std::max(a.x, b.x) + reach ||
            cursor.y < std::min(a.y, b.y) - reach || cursor.y > std::max(a.y, b.y) + reach) {
            return;
        }
        const double d = point_dist(cursor, a, b);
        if (d < bestd) {
            bestd = d;
            best = index;
            if (can_skip) update_window();
        }
    }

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
        return maxx < wx_lo || minx > wx_hi || maxy < wy_lo || miny > wy_hi;
    }

    // Both points on the far side of one edge of the window (not-a-number never is).
    bool far_pair(const Point& a, const Point& b) const {
        return (a.x < wx_lo && b.x < wx_lo) || (a.x > wx_hi && b.x > wx_hi) ||
               (a.y < wy_lo && b.y < wy_lo) || (a.y > wy_hi && b.y > wy_hi);
    }

    void path(std::size_t index, const Path& path) {
        const std::vector<Point>& pts = path.points;
        const std::size_t n = pts.size();
        if (n < 2) return;
        if (n == 2 && can_skip && far_pair(pts[0], pts[1])) return;  // the single LINE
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
    const auto moderate = [](double v) { return std::fabs(v) <= max_magnitude; };
    const bool can_skip = view.scale > 0 && moderate(view.scale) && moderate(1 / view.scale) &&
                          moderate(view.translate_x) && moderate(view.translate_y) &&
                          moderate(sx) && moderate(sy) && moderate(tol) && tol >= 0;
    Search search{view, {sx, sy}, tol + 1, std::nullopt, can_skip};
    if (can_skip) search.update_window();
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
