#include "cleanup/check_overlap.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "cleanup/index/first_cells_by_walk.hpp"
#include "cleanup/index/first_shared_cell.hpp"
#include "cleanup/index/near_parallel_pairs.hpp"
#include "cleanup/index/rounding_margin.hpp"
#include "common/error.hpp"
#include "common/ordered_work.hpp"
#include "model/bbox.hpp"
#include "model/grid.hpp"

namespace dxfclean::cleanup {
namespace {

using detail::CellOrder;
using detail::CellRect;
using detail::NearParallelPairs;
using detail::SegmentEnds;

struct Limits {
    double margin, tol_world, collinearity_tol, overlap_tol;
};

std::size_t segment_total(const PathList& paths) {
    std::size_t total = 0;
    for (const Path& path : paths) total += path.points.empty() ? 0 : path.points.size() - 1;
    return total;
}

// The segments (closing segments left out) and, in the same reading of the drawing, the ones the
// search looks at (those of non-zero length) and the box of all their ends.
struct Segments {
    std::vector<SegmentEnds> segs;
    std::vector<std::uint32_t> ids;
    detail::CornerBox box{
        std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
    bool nan = false;
};

Segments segments_of(const PathList& paths, std::size_t total) {
    Segments out;
    out.segs.reserve(total);
    out.ids.reserve(total);
    detail::CornerBox& box = out.box;
    for (const Path& path : paths) {
        const auto& p = path.points;
        for (std::size_t k = 0; k + 1 < p.size(); ++k) {
            const Point a = p[k], b = p[k + 1];
            box = {std::min({box.lox, a.x, b.x}), std::min({box.loy, a.y, b.y}),
                   std::max({box.hix, a.x, b.x}), std::max({box.hiy, a.y, b.y})};
            out.nan = out.nan || a.x != a.x || a.y != a.y || b.x != b.x || b.y != b.y;
            const double ux = b.x - a.x, uy = b.y - a.y;
            if (ux * ux + uy * uy != 0.0)
                out.ids.push_back(static_cast<std::uint32_t>(out.segs.size()));
            out.segs.push_back({a, b});
        }
    }
    return out;
}

// cell_index, computed without a call for the floor: truncation, one down below zero, is the
// same floor for every quotient a cell index can hold; any other goes to cell_index to fail.
std::int64_t cell_of(double v, double cell) {
    const double q = v / cell;
    if (!(q >= -max_cell_index && q <= max_cell_index)) return cell_index(v, cell);
    const auto t = static_cast<std::int64_t>(q);
    return static_cast<double>(t) > q ? t - 1 : t;
}

CellRect cell_range(const SegmentEnds& s, double cell) {
    return {cell_of(std::min(s.a.x, s.b.x), cell), cell_of(std::max(s.a.x, s.b.x), cell),
            cell_of(std::min(s.a.y, s.b.y), cell), cell_of(std::max(s.a.y, s.b.y), cell)};
}

// Throws as filing every segment in the grid would. The cell indices grow with the coordinates, so
// the extreme coordinates decide; only when one of them fails is the first segment that fails
// looked for, for its message.
void check_grid_keys(const Segments& all, double cell) {
    const double lo = std::min(all.box.lox, all.box.loy), hi = std::max(all.box.hix, all.box.hiy);
    auto placeable = [&](double v) {
        const double q = std::floor(v / cell);
        return q >= -max_cell_index && q <= max_cell_index;
    };
    if (!all.nan && placeable(lo) && placeable(hi)) return;
    for (const SegmentEnds& s : all.segs) cell_range(s, cell);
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

// The candidates' search: nearly parallel segments that come within tol_world of each other, over
// direction groups; parameters that loosen either condition fall back to all pairs whose boxes
// come within the margin.
detail::NearParallelPairs candidate_search(const Segments& all, const Limits& lim,
                                           const detail::OverlapSearch& how) {
    const bool by_direction = lim.collinearity_tol < 1e-3 && lim.overlap_tol >= 0.0;
    const double reach = by_direction ? margin::widened(lim.tol_world, 1e-9) + lim.margin
                                      : margin::widened(lim.margin, 1e-9);
    // The collinearity test compares a sine, the grouping an angle: 1% more covers the difference.
    const double angle =
        by_direction ? margin::widened(lim.collinearity_tol, 0.01) + margin::angle : 1.0;
    return detail::NearParallelPairs(all.segs, all.ids, angle, reach, how.part_members,
                                     {how.region_members, all.box});
}

// What one part of the search found: the pairs it tested and the spans among them, each with the
// number of the test that found it (counted from 1 within the part). A part stops once it has
// passed either limit on its own.
struct PartFound {
    struct Hit {
        std::uint32_t a, b;
        std::size_t test;
    };
    std::size_t tests = 0;
    std::vector<Hit> hits;
};

struct PartStopped {};

// Which failure, if any, a search that took the parts one after the other, counting its tests and
// spans as it went, would have stopped with: the first limit passed, in part order.
void fail_as_in_order(const std::vector<PartFound>& parts, std::size_t handed_out,
                      std::size_t max_pair_tests, std::size_t max_spans) {
    std::size_t tests = 0, spans = 0;
    for (std::size_t k = 0; k < handed_out; ++k) {
        const PartFound& p = parts[k];
        // The test and the span that would pass the limits, counted within this part.
        const std::size_t test_over = max_pair_tests + 1 - tests;
        const std::size_t span_over = max_spans + 1 - spans;
        const bool too_many_tests = p.tests >= test_over;
        const bool too_many_spans = p.hits.size() >= span_over;
        // A test is counted before its span: at the same test the tests' limit comes first.
        if (too_many_spans && (!too_many_tests || p.hits[span_over - 1].test < test_over))
            throw Error("overlap detection stopped: more than " + std::to_string(max_spans) +
                        " overlaps");
        if (too_many_tests)
            throw Error("overlap detection stopped: too many nearly collinear segment pairs");
        tests += p.tests;
        spans += p.hits.size();
    }
}

// The first created cell of each span's shared cell range, by a walk over the segments when the
// ranges are few, else through an index of all segments.
std::vector<CellOrder> first_cells(const std::vector<SegmentEnds>& segs, double cell,
                                   const std::vector<detail::SharedRange>& ranges) {
    double filed = 0;
    for (const detail::SharedRange& r : ranges)
        filed += (static_cast<double>(r.shared.ix1 - r.shared.ix0) + 1) *
                 (static_cast<double>(r.shared.iy1 - r.shared.iy0) + 1);
    if (filed <= static_cast<double>(segs.size()))
        return detail::first_cells_by_walk(
            ranges, [&](std::size_t k) { return cell_range(segs[k], cell); });
    std::vector<CellRect> rects;
    rects.reserve(segs.size());
    for (const SegmentEnds& s : segs) rects.push_back(cell_range(s, cell));
    const detail::FirstCellFinder finder(rects);
    std::vector<CellOrder> out;
    out.reserve(ranges.size());
    for (const detail::SharedRange& r : ranges) out.push_back(finder.first_cell(r.shared, r.owner));
    return out;
}

}  // namespace

void check_overlap(const PathList& paths, const Extents& extents,
                   std::vector<OverlapSpan>& overlaps, double collinearity_tol,
                   double overlap_tol) {
    // One thread: on 16 tiles of the 16k sheet (2.2M segments) two made the step slower on this
    // two-core machine (median 1.93 s against 1.44 s), since a few direction groups (the level and
    // upright segments) hold most of the work and the rest is reading memory.
    detail::check_overlap_with(paths, extents, overlaps, collinearity_tol, overlap_tol, {});
}

namespace detail {

void check_overlap_with(const PathList& paths, const Extents& extents,
                        std::vector<OverlapSpan>& overlaps, double collinearity_tol,
                        double overlap_tol, const OverlapSearch& how) {
    const std::size_t max_pair_tests = how.max_tests, max_spans = how.max_spans;
    overlaps.clear();
    const std::size_t total = segment_total(paths);
    if (total < 2) return;
    if (total > UINT32_MAX) throw Error("overlap detection: too many segments");
    // Extents too large to be a finite number leave no tolerance to test against, and segments
    // whose lengths overflow.
    require_finite_extent(extents);
    const Segments all = segments_of(paths, total);
    const std::vector<SegmentEnds>& segs = all.segs;
    const double bbox_size =
        std::max({extents.maxx - extents.minx, extents.maxy - extents.miny, 1.0});
    const double cell =
        std::max(bbox_size / std::sqrt(static_cast<double>(segs.size())), bbox_size * 0.001);
    // Every segment must have grid keys, as when the whole grid is filled before the search.
    check_grid_keys(all, cell);
    const Limits lim{std::max(bbox_size * 1e-9, 1e-12), std::max(bbox_size * 1e-7, 1e-9),
                     collinearity_tol, overlap_tol};
    const NearParallelPairs search = candidate_search(all, lim, how);
    // The parts are searched on the workers and put together in part order; the limits stop the
    // search as a search of the parts in turn would, whatever the number of workers.
    std::vector<PartFound> found(search.parts());
    std::atomic<std::size_t> tests_done{0}, spans_done{0};
    const std::size_t handed_out = run_parts_in_order(
        search.parts(), how.workers,
        [&](std::size_t k) {
            PartFound& part = found[k];
            try {
                search.for_each_pair(k, [&](std::uint32_t i, std::uint32_t j) {
                    const std::uint32_t a = std::min(i, j), b = std::max(i, j);
                    if (!detail::rects_meet(cell_range(segs[a], cell), cell_range(segs[b], cell)))
                        return;  // never in one cell
                    if (++part.tests > max_pair_tests) throw PartStopped{};
                    if (!overlap_of(segs[a], segs[b], lim)) return;
                    part.hits.push_back({a, b, part.tests});
                    if (part.hits.size() > max_spans) throw PartStopped{};
                });
            } catch (const PartStopped&) {
            }
            tests_done += part.tests;
            spans_done += part.hits.size();
        },
        [&] { return tests_done.load() <= max_pair_tests && spans_done.load() <= max_spans; });
    fail_as_in_order(found, handed_out, max_pair_tests, max_spans);

    // A walk over the grid cells in creation order meets each pair first in the earliest cell
    // the two share, and within a cell in index order; spans are reported in that order.
    std::vector<detail::SharedRange> ranges;
    for (std::size_t k = 0; k < handed_out; ++k)
        for (const PartFound::Hit& h : found[k].hits)
            ranges.push_back(
                {detail::rect_overlap(cell_range(segs[h.a], cell), cell_range(segs[h.b], cell)),
                 h.a});
    const std::vector<CellOrder> first = first_cells(segs, cell, ranges);
    struct Span {
        CellOrder cell;
        std::uint32_t a, b;
    };
    std::vector<Span> spans;
    spans.reserve(ranges.size());
    std::size_t q = 0;
    for (std::size_t k = 0; k < handed_out; ++k)
        for (const PartFound::Hit& h : found[k].hits) spans.push_back({first[q++], h.a, h.b});
    std::sort(spans.begin(), spans.end(), [](const Span& p, const Span& r) {
        if (p.cell != r.cell) return p.cell < r.cell;
        return p.a < r.a || (p.a == r.a && p.b < r.b);
    });
    overlaps.reserve(spans.size());
    for (const Span& f : spans) overlaps.push_back(*overlap_of(segs[f.a], segs[f.b], lim));
}

}  // namespace detail
}  // namespace dxfclean::cleanup
