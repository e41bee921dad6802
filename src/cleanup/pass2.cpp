/*
 * Finds pairs of paths that run along the same course and drops one of each pair. `remove_dup`
 * first measures all paths, then takes candidates from an index and puts them through a centroid
 * test, a length test and a comparison of sampled points, with the costly sampling last. Matches
 * are only marked during the search and the list is packed once at the end, because summaries and
 * index address paths by position.
 */
#include "cleanup/pass2.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "cleanup/index/duplicate_index.hpp"
#include "model/bbox.hpp"
#include "model/primitives.hpp"

namespace dxfclean::cleanup {

// Adds exactly one entry per point and none for an empty list; `summarize` sizes its spans by
// that.
void append_cumul(const std::vector<Point>& points, std::vector<double>& out) {
    if (points.empty()) return;
    double sum = 0.0;
    out.push_back(sum);
    for (std::size_t k = 1; k < points.size(); ++k) {
        sum += std::hypot(points[k].x - points[k - 1].x, points[k].y - points[k - 1].y);
        out.push_back(sum);
    }
}

std::vector<double> cumul(const std::vector<Point>& points) {
    std::vector<double> cum;
    cum.reserve(points.size());
    append_cumul(points, cum);
    return cum;
}

Point sample_at(const std::vector<Point>& points, std::span<const double> cum, double total_len,
                double t) {
    if (points.empty()) return {};
    // With no length all points coincide, so the first one serves for every fraction.
    if (total_len == 0.0) return points.front();
    const double d = t * total_len;
    // The tiny slack lets a distance that rounding lifts just above a vertex's length still find
    // the segment ending there.
    const double target = d - 1e-15;
    const std::size_t n = std::min(points.size(), cum.size());
    if (n < 2) return points.back();
    // cum never decreases, so the first segment whose end reaches the target is a binary search.
    const auto it = std::lower_bound(cum.begin() + 1, cum.begin() + n, target);
    if (it == cum.begin() + n) return points.back();
    // With lengths 0, 3, 7 and t = 0.5, d is 3.5 and the search stops at index 2, so k is 1 and f
    // is 0.5 / 4 = 0.125.
    const std::size_t k = static_cast<std::size_t>(it - cum.begin()) - 1;
    const double seg = cum[k + 1] - cum[k];
    // Reached at t = 0 when the first two points coincide; the division below would then be by
    // zero.
    if (seg == 0.0) return points[k];
    const double f = (d - cum[k]) / seg;
    return {points[k].x + (points[k + 1].x - points[k].x) * f,
            points[k].y + (points[k + 1].y - points[k].y) * f};
}

std::size_t pass2(PathList& paths, std::optional<double> tolerance) {
    if (paths.empty()) return 0;
    return remove_dup(paths, get_bbox_tol(paths, tolerance).tol);
}

namespace {

// Sampled at 37 equal fractions of their lengths, in the same or in the opposite direction, no
// two samples lie farther apart than tol.
bool same_course(const PathSummary& a, const PathSummary& b, const PathList& paths, std::size_t ia,
                 std::size_t ib, double tol) {
    const auto& pa = paths[ia].points;
    const auto& pb = paths[ib].points;
    for (int dir = 0; dir < 2; ++dir) {
        double worst = 0.0;
        bool match = true;
        for (int k = 0; k <= 36; ++k) {
            const double t = k / 36.0;
            const Point sa = sample_at(pa, a.cum, a.length, t);
            // The second round walks b backwards: at k = 9, the point a quarter along a meets the
            // one three quarters along b.
            const Point sb = sample_at(pb, b.cum, b.length, dir == 0 ? t : 1 - t);
            worst = std::max(worst, std::hypot(sa.x - sb.x, sa.y - sb.y));
            if (worst > tol) {
                match = false;
                break;
            }
        }
        if (match) return true;
    }
    return false;
}

}  // namespace

bool paths_match(const PathSummary& a, const PathSummary& b, const PathList& paths, std::size_t ia,
                 std::size_t ib, double tol) {
    // Refuses cheaply before any sampling: at tol 0.1, centroids more than 2 apart or lengths
    // differing by more than 1 rule the pair out.
    if (std::hypot(a.cx - b.cx, a.cy - b.cy) > 20 * tol) return false;
    if (std::abs(a.length - b.length) > 10 * tol) return false;
    return same_course(a, b, paths, ia, ib, tol);
}

PathSummaries summarize(const PathList& paths) {
    PathSummaries out;
    std::size_t total = 0;
    for (const Path& p : paths) total += p.points.size();
    out.cum_buffer.reserve(total);  // never moves while the spans are taken
    out.of_path.resize(paths.size());
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const auto& pts = paths[i].points;
        PathSummary& s = out.of_path[i];
        const std::size_t begin = out.cum_buffer.size();
        append_cumul(pts, out.cum_buffer);
        // The span points into the shared buffer, so it is valid only as long as that buffer is.
        s.cum = std::span<const double>(out.cum_buffer.data() + begin, pts.size());
        s.length = s.cum.empty() ? 0.0 : s.cum.back();
        const Point c = centroid(pts);
        s.cx = c.x;
        s.cy = c.y;
    }
    return out;
}

std::size_t remove_dup(PathList& paths, double tol) {
    if (paths.empty()) return 0;
    const PathSummaries summaries = summarize(paths);
    const std::vector<PathSummary>& sums = summaries.of_path;
    const std::size_t n = paths.size();
    std::vector<char> marked(n, 0);
    DuplicateIndex index(paths, sums, tol);
    std::vector<std::size_t> cands;
    for (std::size_t i = 0; i < n; ++i) {
        if (marked[i] || paths[i].points.empty()) continue;
        index.candidates(i, marked, cands);
        for (std::size_t j : cands) {
            if (marked[j] || paths[j].points.empty()) continue;
            if (!index.may_match(i, j) || !paths_match(sums[i], sums[j], paths, i, j, tol))
                continue;
            // A tie keeps path i. With 5 points in i and 8 in j, i is marked instead and its turn
            // ends.
            if (paths[i].points.size() >= paths[j].points.size()) {
                marked[j] = 1;
            } else {
                marked[i] = 1;
                break;
            }
        }
    }
    // Moving paths cannot fail, so the drawing is never left half rebuilt.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < n; ++i)
        if (!marked[i]) {
            // `kept` never passes i, so the slot written to has already been moved from or
            // dropped, and the survivors keep their order.
            if (kept != i) paths[kept] = std::move(paths[i]);
            ++kept;
        }
    paths.resize(kept);
    return n - kept;
}

}  // namespace dxfclean::cleanup
