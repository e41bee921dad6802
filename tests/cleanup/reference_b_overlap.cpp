/*
 * Finds stretches where two straight segments, of one path or of two, lie on top of each other,
 * and reports each as a span. Segments are sorted into a grid, pairs sharing a cell are narrowed
 * by box, direction and distance, and the common part is then clipped along the first segment of
 * the pair.
 */
#include <cmath>
#include <set>

#include "reference_b.hpp"
#include "support/ordered_grid.hpp"

namespace dxfclean::reference_b {

void check_overlap(const PathList& paths, const Extents& ex, std::vector<OverlapSpan>& out) {
    out.clear();
    struct S {
        Point a, b;
    };
    std::vector<S> segs;
    for (const Path& p : paths)
        for (std::size_t k = 0; k + 1 < p.points.size(); ++k)
            segs.push_back({p.points[k], p.points[k + 1]});
    if (segs.size() < 2) return;
    const double bbox = std::max({ex.maxx - ex.minx, ex.maxy - ex.miny, 1.0});
    // An extent of 100 with 25 segments gives a cell of 20; past a million segments the thousandth
    // of the extent takes over.
    const double cell = std::max(bbox / std::sqrt(static_cast<double>(segs.size())), bbox * 0.001);
    OrderedGrid<std::size_t> grid;
    for (std::size_t k = 0; k < segs.size(); ++k) {
        const S& s = segs[k];
        for_each_cell_of_box(std::min(s.a.x, s.b.x), std::min(s.a.y, s.b.y), std::max(s.a.x, s.b.x),
                             std::max(s.a.y, s.b.y), cell,
                             [&](const CellKey& key) { grid.entry(key).push_back(k); });
    }
    const double margin = std::max(bbox * 1e-9, 1e-12);
    const double tol_world = std::max(bbox * 1e-7, 1e-9);
    std::set<std::pair<std::size_t, std::size_t>> tested;
    for (const auto& [key, list] : grid.cells()) {
        for (std::size_t p = 0; p < list.size(); ++p)
            for (std::size_t q = p + 1; q < list.size(); ++q) {
                // Segments enter the grid in rising index order, so a pair reads the same way
                // round in each cell and is measured once.
                if (!tested.insert({list[p], list[q]}).second) continue;
                const S& A = segs[list[p]];
                const S& B = segs[list[q]];
                if (std::max(A.a.x, A.b.x) + margin < std::min(B.a.x, B.b.x) ||
                    std::max(B.a.x, B.b.x) + margin < std::min(A.a.x, A.b.x) ||
                    std::max(A.a.y, A.b.y) + margin < std::min(B.a.y, B.b.y) ||
                    std::max(B.a.y, B.b.y) + margin < std::min(A.a.y, A.b.y))
                    continue;
                const double ux = A.b.x - A.a.x, uy = A.b.y - A.a.y;
                const double vx = B.b.x - B.a.x, vy = B.b.y - B.a.y;
                const double u2 = ux * ux + uy * uy, v2 = vx * vx + vy * vy;
                if (u2 == 0 || v2 == 0) continue;
                // Scaling by both lengths makes this a limit on the sine of the angle, whatever
                // the segment sizes.
                if (std::abs(ux * vy - uy * vx) > 1e-8 * std::sqrt(u2 * v2)) continue;
                const double ul = std::hypot(ux, uy);
                double dmax = 0, t[2];
                const Point q2[2] = {B.a, B.b};
                for (int e = 0; e < 2; ++e) {
                    const double wx = q2[e].x - A.a.x, wy = q2[e].y - A.a.y;
                    dmax = std::max(dmax, std::abs(wx * uy - wy * ux) / ul);
                    t[e] = (wx * ux + wy * uy) / u2;
                }
                if (dmax > tol_world) continue;
                // t is 0 at A.a and 1 at A.b; min and max allow for B running backwards. With A
                // from 0 to 10 and B from 15 to 5, t is 1.5 and 0.5, so the span is 5 to 10.
                const double ov0 = std::max(0.0, std::min(t[0], t[1]));
                const double ov1 = std::min(1.0, std::max(t[0], t[1]));
                if (ov1 - ov0 <= 1e-9) continue;
                out.push_back(
                    {{A.a.x + ux * ov0, A.a.y + uy * ov0}, {A.a.x + ux * ov1, A.a.y + uy * ov1}});
            }
    }
}

}  // namespace dxfclean::reference_b
