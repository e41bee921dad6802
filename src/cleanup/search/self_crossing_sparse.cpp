#include "cleanup/search/self_crossing_sparse.hpp"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "cleanup/index/near_parallel_pairs.hpp"
#include "cleanup/index/rounding_margin.hpp"
#include "model/grid.hpp"

namespace dxfclean::cleanup::detail {
namespace {

// Pairs meeting at a sine of at least this have their computed crossing within a tiny multiple
// of their lengths of both segments; flatter pairs are searched by line.
constexpr double parallel_sine = 1e-6;

struct Filed {
    std::int64_t ix, iy;
    std::uint32_t seg;
    bool operator<(const Filed& o) const {
        return std::tie(ix, iy, seg) < std::tie(o.ix, o.iy, o.seg);
    }
};

// The cells of side h that the segment, thickened by rho, passes through: a few per cell of
// length, however the segment is inclined.
template <class Fn>
void thick_cells(const Point& p, const Point& q, double rho, double h, Fn&& fn) {
    const double minx = std::min(p.x, q.x), maxx = std::max(p.x, q.x);
    const std::int64_t c0 = cell_index(minx - rho, h), c1 = cell_index(maxx + rho, h);
    for (std::int64_t ix = c0; ix <= c1; ++ix) {
        // The part of the segment over this column.
        const double x0 = std::max(minx, static_cast<double>(ix) * h - rho);
        const double x1 = std::min(maxx, static_cast<double>(ix + 1) * h + rho);
        double y0, y1;
        if (q.x == p.x || x0 > x1) {
            y0 = std::min(p.y, q.y), y1 = std::max(p.y, q.y);
        } else {
            const double slope = (q.y - p.y) / (q.x - p.x);
            const double ya = p.y + (x0 - p.x) * slope, yb = p.y + (x1 - p.x) * slope;
            y0 = std::max(std::min(ya, yb), std::min(p.y, q.y));
            y1 = std::min(std::max(ya, yb), std::max(p.y, q.y));
        }
        const std::int64_t r0 = cell_index(y0 - rho, h), r1 = cell_index(y1 + rho, h);
        for (std::int64_t iy = r0; iy <= r1; ++iy) fn(ix, iy);
    }
}

}  // namespace

std::optional<SelfCrossing> first_self_crossing_sparse(const PathSegments& segs,
                                                       const std::vector<CellRect>& rects,
                                                       double cell) {
    double longest = 0, magnitude = 0;
    for (const Point& p : segs.pts) magnitude = std::max({magnitude, std::abs(p.x), std::abs(p.y)});
    for (std::size_t k = 0; k < segs.count; ++k)
        longest = std::max(
            longest, std::hypot(segs.end(k).x - segs.start(k).x, segs.end(k).y - segs.start(k).y));
    const FirstCellFinder finder(rects);
    struct Best {
        CellOrder cell;
        std::size_t a, b;
        double t;
    };
    std::optional<Best> best;
    auto consider = [&](std::size_t i, std::size_t j) {
        const std::size_t a = std::min(i, j), b = std::max(i, j);
        if (a == b || pair_is_skipped(segs, a, b) || !rects_meet(rects[a], rects[b])) return;
        const auto t = self_crossing_t(segs, a, b);
        if (!t) return;
        const CellOrder first = finder.first_cell(rect_overlap(rects[a], rects[b]), a);
        if (!best || std::tie(first, a, b) < std::tie(best->cell, best->a, best->b))
            best = Best{first, a, b, *t};
    };

    // Pairs meeting at an angle: their computed crossing lies within rho of both, so both pass
    // through a cell around it.
    const double rho = margin::crossing(longest, magnitude);
    std::vector<Filed> filed;
    for (std::size_t k = 0; k < segs.count; ++k)
        thick_cells(segs.start(k), segs.end(k), rho, cell, [&](std::int64_t ix, std::int64_t iy) {
            filed.push_back({ix, iy, static_cast<std::uint32_t>(k)});
        });
    std::sort(filed.begin(), filed.end());
    for (std::size_t g = 0; g < filed.size();) {
        std::size_t e = g;
        while (e < filed.size() && filed[e].ix == filed[g].ix && filed[e].iy == filed[g].iy) ++e;
        for (std::size_t i = g; i < e; ++i)
            for (std::size_t j = i + 1; j < e; ++j) consider(filed[i].seg, filed[j].seg);
        g = e;
    }
    // Nearly parallel pairs: rounding can put their crossing anywhere along the common line, but
    // sharing a cell keeps them within about a cell of each other.
    std::vector<SegmentEnds> ends(segs.count);
    std::vector<std::uint32_t> ids;
    for (std::size_t k = 0; k < segs.count; ++k) {
        ends[k] = {segs.start(k), segs.end(k)};
        if (!(ends[k].a == ends[k].b)) ids.push_back(static_cast<std::uint32_t>(k));
    }
    for_each_near_parallel_pair(ends, ids, margin::widened(parallel_sine, 0.01),
                                2 * cell + 2e-6 * longest + margin::point(magnitude),
                                [&](std::uint32_t i, std::uint32_t j) { consider(i, j); });
    if (!best) return std::nullopt;
    return SelfCrossing{best->a, best->b, best->t};
}

}  // namespace dxfclean::cleanup::detail
