/*
 * Treats the open ends and the overlaps as one list numbered 0 to n - 1, which exists only as
 * arithmetic. A step counts the ends, moves the stored index and turns it back into a path end or
 * an overlap span. The index is all that is kept between steps, so it may name a different spot
 * once the drawing has changed.
 */
#include "frame/problem_navigator.hpp"

#include <algorithm>

namespace dxfclean::frame {
namespace {

bool has_ends(const Path& path) {
    return !path.closed && !path.points.empty();
}

std::size_t count_open_ends(const PathList& paths) {
    return 2 * static_cast<std::size_t>(std::count_if(paths.begin(), paths.end(), has_ends));
}

// Open end `index` (0-based) of `ends` in all: the first end of an open path, then its last.
ProblemSpot open_end(const PathList& paths, std::size_t index, std::size_t ends) {
    // Index 5 passes over two open paths and, being odd, takes the last point of the third. The
    // loop has no end test, so `index` must be below count_open_ends of the same paths.
    std::size_t open_before = index / 2;
    auto path = paths.begin();
    for (;; ++path)
        if (has_ends(*path) && open_before-- == 0) break;
    const Point p = index % 2 == 0 ? path->points.front() : path->points.back();
    return {ProblemKind::open_end, index + 1, ends, p, {p.x, p.y, p.x, p.y}};
}

ProblemSpot overlap(const std::vector<OverlapSpan>& overlaps, std::size_t index) {
    const auto [a, b] = overlaps[index];
    const Point middle{(a.x + b.x) / 2, (a.y + b.y) / 2};
    const Extents box{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x),
                      std::max(a.y, b.y)};
    return {ProblemKind::overlap, index + 1, overlaps.size(), middle, box};
}

}  // namespace

std::optional<ProblemSpot> ProblemNavigator::step(const PathList& paths,
                                                  const std::vector<OverlapSpan>& overlaps,
                                                  int direction) {
    const std::size_t ends = count_open_ends(paths);
    const std::size_t n = ends + overlaps.size();
    if (n == 0) {
        current_.reset();
        return std::nullopt;
    }
    if (!current_ || *current_ >= n) {
        current_ = direction >= 0 ? 0 : n - 1;
    } else {
        // Adding n before taking 1 away keeps the unsigned value from wrapping: with n = 5, a step
        // back from 0 gives 4.
        current_ = direction >= 0 ? (*current_ + 1) % n : (*current_ + n - 1) % n;
    }
    if (*current_ < ends) return open_end(paths, *current_, ends);
    return overlap(overlaps, *current_ - ends);
}

}  // namespace dxfclean::frame
