#include "cleanup/search/self_crossing_sparse.hpp"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "cleanup/index/course_grid.hpp"
#include "cleanup/index/near_parallel_pairs.hpp"
#include "cleanup/index/rounding_margin.hpp"

namespace dxfclean::cleanup::detail {
namespace {

// Pairs meeting at a sine of at least this are searched by place, flatter pairs by line.
constexpr double parallel_sine = 1e-6;

}  // namespace

std::optional<SelfCrossing> first_self_crossing_sparse(const PathSegments& segs,
                                                       const std::vector<CellRect>& rects,
                                                       double cell, double budget,
                                                       CoursePairWork* work,
                                                       PairTestBudget* tests) {
    double longest = 0, magnitude = 0;
    for (const Point& p : segs.pts) magnitude = std::max({magnitude, std::abs(p.x), std::abs(p.y)});
    std::vector<ThickSegment> courses(segs.count);
    for (std::size_t k = 0; k < segs.count; ++k) {
        const Point s = segs.start(k), e = segs.end(k);
        const double len = std::hypot(e.x - s.x, e.y - s.y);
        longest = std::max(longest, len);
        // Two segments meeting at a sine of at least parallel_sine whose computed crossing lies
        // well inside both pass within about 1e-10 of the longer one's length of each other; the
        // crossing margin of each segment's own length covers that for the pair together.
        courses[k] = {s, e, margin::crossing(len, magnitude)};
    }
    const FirstCellFinder finder(rects);
    struct Best {
        CellOrder cell;
        std::size_t a, b;
        double t;
    };
    std::optional<Best> best;
    auto consider = [&](std::size_t i, std::size_t j) {
        // Every pair the searches hand over counts, also one passed over at once: the searches
        // may hand over many more pairs than meet.
        if (tests) tests->spend();
        const std::size_t a = std::min(i, j), b = std::max(i, j);
        if (a == b || pair_is_skipped(segs, a, b) || !rects_meet(rects[a], rects[b])) return;
        const auto t = self_crossing_t(segs, a, b);
        if (!t) return;
        const CellOrder first = finder.first_cell(rect_overlap(rects[a], rects[b]), a);
        if (!best || std::tie(first, a, b) < std::tie(best->cell, best->a, best->b))
            best = Best{first, a, b, *t};
    };

    const CoursePairWork done = for_each_course_pair(
        courses, cell, budget, [&](std::uint32_t i, std::uint32_t j) { consider(i, j); });
    if (work) *work = done;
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
