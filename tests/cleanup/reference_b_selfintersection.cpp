/*
 * Cuts paths apart where they cross themselves, so that loops become closed paths of their own.
 * Each round looks for one crossing per path through a grid of its segments, splits the path there
 * and collects the pieces for the next round, which searches them again. The rounds end when no
 * path was split, or after ten.
 */
#include <algorithm>
#include <cmath>
#include <set>

#include "reference_b.hpp"
#include "support/ordered_grid.hpp"

namespace dxfclean::reference_b {
namespace {

struct Hit {
    std::size_t a, b;
    double t;
};

// Returns the first crossing met in grid order, not the first along the path. The path must have
// points, since the closing edge reads p[n - 1].
std::optional<Hit> find_crossing(const Path& path) {
    const auto& p = path.points;
    const std::size_t n = p.size();
    std::vector<std::pair<Point, Point>> segs;
    for (std::size_t k = 0; k + 1 < n; ++k) segs.push_back({p[k], p[k + 1]});
    if (path.closed) segs.push_back({p[n - 1], p[0]});
    std::vector<double> lens;
    for (const auto& [s, e] : segs) {
        const double l = std::hypot(e.x - s.x, e.y - s.y);
        if (l > 1e-12) lens.push_back(l);
    }
    if (lens.empty()) return std::nullopt;
    std::sort(lens.begin(), lens.end());
    // Twice the median length, so one very long segment does not set the cell: lengths 1, 3 and 50
    // give 6.
    const double cell = std::max(lens[lens.size() / 2] * 2.0, 0.1);
    OrderedGrid<std::size_t> buckets;
    for (std::size_t k = 0; k < segs.size(); ++k) {
        const auto& [s, e] = segs[k];
        for_each_cell_of_box(std::min(s.x, e.x), std::min(s.y, e.y), std::max(s.x, e.x),
                             std::max(s.y, e.y), cell,
                             [&](const CellKey& key) { buckets.entry(key).push_back(k); });
    }
    std::set<std::pair<std::size_t, std::size_t>> tested;
    for (const auto& [key, list] : buckets.cells())
        for (std::size_t i = 0; i < list.size(); ++i)
            for (std::size_t j = i + 1; j < list.size(); ++j) {
                const std::size_t a = list[i], b = list[j];
                // Neighbouring segments share a vertex and would meet there. Indices rise within a
                // list, so the unsigned difference cannot wrap.
                if (b - a < 2) continue;
                // The closing edge ends where segment 0 starts, so these two are neighbours as
                // well.
                if (path.closed && a == 0 && b == segs.size() - 1) continue;
                if (!tested.insert({a, b}).second) continue;
                const auto [as, ae] = segs[a];
                const auto [bs, be] = segs[b];
                const double dax = ae.x - as.x, day = ae.y - as.y;
                const double dbx = be.x - bs.x, dby = be.y - bs.y;
                const double denom = dax * dby - day * dbx;
                if (std::abs(denom) < 1e-12) continue;
                const double t = ((bs.x - as.x) * dby - (bs.y - as.y) * dbx) / denom;
                const double u = ((bs.x - as.x) * day - (bs.y - as.y) * dax) / denom;
                // t and u are the positions along a and b. The margins leave out contacts at
                // segment ends, so the pieces made by split, which meet at the cut point, do not
                // count as crossing there again.
                if (0.001 < t && t < 0.999 && 0.001 < u && u < 0.999) return Hit{a, b, t};
            }
    return std::nullopt;
}

void split(const Path& path, const Hit& h, PathList& out) {
    const auto& p = path.points;
    const std::size_t n = p.size();
    const Point s = p[h.a], e = p[(h.a + 1) % n];
    const Point x{s.x + h.t * (e.x - s.x), s.y + h.t * (e.y - s.y)};
    if (path.closed) {
        // One loop takes the vertices after a up to b, the other those after b round to a. With
        // six points, a = 1 and b = 4, they are 2, 3, 4 and 5, 0, 1, each joined through x.
        std::vector<Point> la{x}, lb{x};
        for (std::size_t k = h.a + 1; k <= h.b; ++k) la.push_back(p[k]);
        la.push_back(x);
        for (std::size_t k = (h.b + 1) % n;; k = (k + 1) % n) {
            lb.push_back(p[k]);
            if (k == h.a) break;
        }
        lb.push_back(x);
        for (auto* l : {&la, &lb})
            if (l->size() >= 3) {
                // The closed flag already stands for the edge back to x, so the repeated end point
                // goes.
                if (l->size() > 3) l->pop_back();
                out.push_back({*l, true});
            }
        return;
    }
    std::vector<Point> mid{x}, pa, pb{x};
    for (std::size_t k = h.a + 1; k <= h.b; ++k) mid.push_back(p[k]);
    out.push_back({mid, true});
    for (std::size_t k = 0; k <= h.a; ++k) pa.push_back(p[k]);
    pa.push_back(x);
    for (std::size_t k = h.b + 1; k < n; ++k) pb.push_back(p[k]);
    // The head and the tail stay open unless their own ends nearly meet, in which case the last
    // point is dropped and the piece is closed.
    for (auto* q : {&pa, &pb}) {
        const double d = std::hypot(q->front().x - q->back().x, q->front().y - q->back().y);
        if (d < 0.01 && q->size() >= 3) {
            q->pop_back();
            out.push_back({*q, true});
        } else {
            out.push_back({*q, false});
        }
    }
}

}  // namespace

void check_selfintersection(PathList& paths) {
    if (paths.empty()) return;
    for (int it = 0; it < 10; ++it) {
        bool fixed_any = false;
        PathList next;
        for (const Path& path : paths) {
            if (path.points.size() < 4) {
                next.push_back(path);
                continue;
            }
            auto hit = find_crossing(path);
            if (!hit) {
                next.push_back(path);
                continue;
            }
            split(path, *hit, next);
            fixed_any = true;
        }
        paths = next;
        if (!fixed_any) break;
    }
}

}  // namespace dxfclean::reference_b
