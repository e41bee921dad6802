#include "cleanup/check_overlap.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "cleanup/index/first_shared_cell.hpp"
#include "cleanup/index/near_parallel_pairs.hpp"
#include "cleanup/index/rounding_margin.hpp"
#include "common/error.hpp"
#include "model/grid.hpp"

namespace dxfclean::cleanup {
namespace {

using detail::CellOrder;
using detail::CellRect;
using detail::SegmentEnds;

// More spans than this cannot be shown usefully and would only exhaust memory (thousands of
// copies of one path overlap pairwise); detection then gives up instead of hanging.
constexpr std::size_t max_spans = 4'000'000;
constexpr std::size_t max_pair_tests = 200'000'000;

struct Limits {
    double margin, tol_world, collinearity_tol, overlap_tol;
};

std::vector<SegmentEnds> segment_list(const PathList& paths) {
    std::size_t total = 0;
    for (const Path& path : paths) total += path.points.size();
    std::vector<SegmentEnds> segs;
    segs.reserve(total);
    for (const Path& path : paths) {
        const auto& p = path.points;
        for (std::size_t k = 0; k + 1 < p.size(); ++k) segs.push_back({p[k], p[k + 1]});
    }
    return segs;
}

CellRect cell_range(const SegmentEnds& s, double cell) {
    return {cell_index(std::min(s.a.x, s.b.x), cell), cell_index(std::max(s.a.x, s.b.x), cell),
            cell_index(std::min(s.a.y, s.b.y), cell), cell_index(std::max(s.a.y, s.b.y), cell)};
}

// The overlap that segment b (the later one) covers on segment a, if any.
std::optional<OverlapSpan> overlap_of(const SegmentEnds& a, const SegmentEnds& b,
                                      const Limits& lim) {
    const double m = lim.margin;
    if (std::max(a.a.x, a.b.x) + m < std::min(b.a.x, b.b.x) ||
        std::max(b.a.x, b.b.x) + m < std::min(a.a.x, a.b.x) ||
        std::max(a.a.y, a.b.y) + m < std::min(b.a.y, b.b.y) ||
        std::max(b.a.y, b.b.y) + m < std::min(a.a.y, a.b.y))
        return std::nullopt;
    const double ux = a.b.x - a.a.x, uy = a.b.y - a.a.y;
    const double vx = b.b.x - b.a.x, vy = b.b.y - b.a.y;
    const double ulen2 = ux * ux + uy * uy, vlen2 = vx * vx + vy * vy;
    if (ulen2 == 0.0 || vlen2 == 0.0) return std::nullopt;
    if (std::abs(ux * vy - uy * vx) > lim.collinearity_tol * std::sqrt(ulen2 * vlen2))
        return std::nullopt;
    const double ulen = std::hypot(ux, uy);
    const double d1 = std::abs((b.a.x - a.a.x) * uy - (b.a.y - a.a.y) * ux) / ulen;
    const double d2 = std::abs((b.b.x - a.a.x) * uy - (b.b.y - a.a.y) * ux) / ulen;
    if (std::max(d1, d2) > lim.tol_world) return std::nullopt;
    const double t1 = ((b.a.x - a.a.x) * ux + (b.a.y - a.a.y) * uy) / ulen2;
    const double t2 = ((b.b.x - a.a.x) * ux + (b.b.y - a.a.y) * uy) / ulen2;
    const double ov0 = std::max(0.0, std::min(t1, t2));
    const double ov1 = std::min(1.0, std::max(t1, t2));
    if (ov1 - ov0 <= lim.overlap_tol) return std::nullopt;
    return OverlapSpan{{a.a.x + ux * ov0, a.a.y + uy * ov0}, {a.a.x + ux * ov1, a.a.y + uy * ov1}};
}

// Every pair that could give a span, each once. Spans need nearly parallel segments that come
// within tol_world of each other, so the search runs over direction groups; parameters that
// loosen either condition fall back to all pairs whose boxes come within the margin.
void for_each_candidate(const std::vector<SegmentEnds>& segs, const Limits& lim,
                        const std::function<void(std::uint32_t, std::uint32_t)>& fn) {
    std::vector<std::uint32_t> ids;
    ids.reserve(segs.size());
    for (std::size_t k = 0; k < segs.size(); ++k) {
        const double ux = segs[k].b.x - segs[k].a.x, uy = segs[k].b.y - segs[k].a.y;
        if (ux * ux + uy * uy != 0.0) ids.push_back(static_cast<std::uint32_t>(k));
    }
    const bool by_direction = lim.collinearity_tol < 1e-3 && lim.overlap_tol >= 0.0;
    const double reach = by_direction ? margin::widened(lim.tol_world, 1e-9) + lim.margin
                                      : margin::widened(lim.margin, 1e-9);
    // The collinearity test compares a sine, the grouping an angle: 1% more covers the difference.
    const double angle =
        by_direction ? margin::widened(lim.collinearity_tol, 0.01) + margin::angle : 1.0;
    detail::for_each_near_parallel_pair(segs, ids, angle, reach, fn);
}

}  // namespace

void check_overlap(const PathList& paths, const Extents& extents,
                   std::vector<OverlapSpan>& overlaps, double collinearity_tol,
                   double overlap_tol) {
    overlaps.clear();
    const std::vector<SegmentEnds> segs = segment_list(paths);
    if (segs.size() < 2) return;
    if (segs.size() > UINT32_MAX) throw Error("overlap detection: too many segments");
    const double bbox_size =
        std::max({extents.maxx - extents.minx, extents.maxy - extents.miny, 1.0});
    const double cell =
        std::max(bbox_size / std::sqrt(static_cast<double>(segs.size())), bbox_size * 0.001);
    // Every segment must have grid keys, as when the whole grid is filled before the search.
    for (const SegmentEnds& s : segs) cell_range(s, cell);
    const Limits lim{std::max(bbox_size * 1e-9, 1e-12), std::max(bbox_size * 1e-7, 1e-9),
                     collinearity_tol, overlap_tol};

    // A walk over the grid cells in creation order meets each pair first in the earliest cell
    // the two share, and within a cell in index order; spans are reported in that order.
    struct Found {
        CellOrder cell;
        std::uint32_t a, b;
    };
    std::vector<Found> found;
    std::vector<CellRect> rects;
    std::unique_ptr<detail::FirstCellFinder> finder;
    std::size_t tests = 0;
    for_each_candidate(segs, lim, [&](std::uint32_t i, std::uint32_t j) {
        const std::uint32_t a = std::min(i, j), b = std::max(i, j);
        const CellRect ra = cell_range(segs[a], cell), rb = cell_range(segs[b], cell);
        if (!detail::rects_meet(ra, rb)) return;  // never in one cell
        if (++tests > max_pair_tests)
            throw Error("overlap detection stopped: too many nearly collinear segment pairs");
        if (!overlap_of(segs[a], segs[b], lim)) return;
        if (found.size() >= max_spans)
            throw Error("overlap detection stopped: more than " + std::to_string(max_spans) +
                        " overlaps");
        if (!finder) {
            rects.reserve(segs.size());
            for (const SegmentEnds& s : segs) rects.push_back(cell_range(s, cell));
            finder = std::make_unique<detail::FirstCellFinder>(rects);
        }
        found.push_back({finder->first_cell(detail::rect_overlap(ra, rb), a), a, b});
    });
    std::sort(found.begin(), found.end(), [](const Found& p, const Found& q) {
        if (p.cell != q.cell) return p.cell < q.cell;
        return p.a < q.a || (p.a == q.a && p.b < q.b);
    });
    overlaps.reserve(found.size());
    for (const Found& f : found) overlaps.push_back(*overlap_of(segs[f.a], segs[f.b], lim));
}

}  // namespace dxfclean::cleanup
