/*
 * Removes narrow spikes from paths by cutting out the points between the tip and the place where
 * the line comes back to itself. A sweep looks for a vertex with a sharp angle, searches ahead and
 * then behind it for a point near the far side of the spike, and returns the shortened list. The
 * sweep then starts afresh on that list until it finds nothing to cut.
 */
#include <algorithm>
#include <cmath>
#include <limits>

#include "model/primitives.hpp"
#include "reference_b.hpp"

namespace dxfclean::reference_b {
namespace {

// One sweep: the new points after the first accepted cut, or nothing.
std::optional<std::vector<Point>> sweep(const std::vector<Point>& p, bool closed) {
    const long n = static_cast<long>(p.size());
    // The double modulo brings negative indices into range too, so at(-1) is the last point.
    auto at = [&](long k) { return p[static_cast<std::size_t>(((k % n) + n) % n)]; };
    for (long i = 0; i < n; ++i) {
        if (!closed && (i == 0 || i == n - 1)) continue;
        const Point p1 = at(i - 1), p2 = p[i], p3 = at(i + 1);
        const double l1 = std::hypot(p1.x - p2.x, p1.y - p2.y);
        const double l2 = std::hypot(p3.x - p2.x, p3.y - p2.y);
        if (l1 < 1e-12 || l2 < 1e-12) continue;
        double c = ((p1.x - p2.x) * (p3.x - p2.x) + (p1.y - p2.y) * (p3.y - p2.y)) / (l1 * l2);
        // Rounding can push the quotient just outside the range of acos; the NaN would then make
        // an exact fold fail the angle test.
        c = std::clamp(c, -1.0, 1.0);
        if (!(to_degrees(std::acos(c)) < 10.0)) continue;
        const long limit = std::min<long>(20, n / 2);
        long r = -1;
        double best = std::numeric_limits<double>::infinity();
        for (long step = 1; step <= limit; ++step) {
            long k = i + step;
            if (closed)
                k %= n;
            else if (k >= n)
                break;
            const double d = std::hypot(p[k].x - p1.x, p[k].y - p1.y);
            // Seeks the point nearest p1, within half the incoming edge. For (0, 0), (10, 0), (1,
            // 0.1) the distance is about 1 against a limit of 5, so r is the next point and only
            // the tip goes.
            if (d < l1 * 0.5 && d < best) best = d, r = k;
        }
        std::vector<Point> out;
        if (r >= 0) {
            if (closed) {
                // The cut may run past the end of a closed list, so points are marked instead of
                // copied as two ranges.
                std::vector<char> mark(n, 0);
                for (long k = i; k != r; k = (k + 1) % n) mark[k] = 1;
                for (long k = 0; k < n; ++k)
                    if (!mark[k]) out.push_back(p[k]);
            } else {
                out.assign(p.begin(), p.begin() + i);
                out.insert(out.end(), p.begin() + r, p.end());
            }
        } else {
            // Nothing ahead came close, so the mirrored search goes back from p3; a find drops the
            // points after r up to and including the tip.
            for (long step = 1; step <= limit; ++step) {
                long k = i - 1 - step;
                if (closed)
                    k = ((k % n) + n) % n;
                else if (k < 0)
                    break;
                const double d = std::hypot(p[k].x - p3.x, p[k].y - p3.y);
                if (d < l2 * 0.5 && d < best) best = d, r = k;
            }
            if (r < 0) continue;
            if (closed) {
                std::vector<char> mark(n, 0);
                for (long k = (r + 1) % n;; k = (k + 1) % n) {
                    mark[k] = 1;
                    if (k == i) break;
                }
                for (long k = 0; k < n; ++k)
                    if (!mark[k]) out.push_back(p[k]);
            } else {
                out.assign(p.begin(), p.begin() + r + 1);
                out.insert(out.end(), p.begin() + i + 1, p.end());
            }
        }
        // A cut that leaves fewer than three points is discarded and the scan moves on to the next
        // vertex.
        if (out.size() >= 3) return out;
    }
    return std::nullopt;
}

}  // namespace

void remove_spike(PathList& paths) {
    for (Path& path : paths) {
        if (path.points.size() < 4) continue;
        // This ends because each accepted cut removes at least the tip.
        while (path.points.size() >= 4) {
            auto next = sweep(path.points, path.closed);
            if (!next) break;
            path.points = std::move(*next);
        }
    }
}

}  // namespace dxfclean::reference_b
