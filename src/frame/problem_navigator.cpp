#include "frame/problem_navigator.hpp"

#include <algorithm>

namespace dxfclean::frame {

std::vector<ProblemSpot> find_problem_spots(const PathList& paths,
                                            const std::vector<OverlapSpan>& overlaps) {
    std::vector<Point> ends;
    for (const Path& path : paths) {
        if (path.closed || path.points.empty()) continue;
        ends.push_back(path.points.front());
        ends.push_back(path.points.back());
    }
    std::vector<ProblemSpot> spots;
    spots.reserve(ends.size() + overlaps.size());
    for (std::size_t i = 0; i < ends.size(); ++i) {
        const Point p = ends[i];
        spots.push_back({ProblemKind::open_end, i + 1, ends.size(), p, {p.x, p.y, p.x, p.y}});
    }
    for (std::size_t i = 0; i < overlaps.size(); ++i) {
        const auto [a, b] = overlaps[i];
        const Point middle{(a.x + b.x) / 2, (a.y + b.y) / 2};
        const Extents box{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x),
                          std::max(a.y, b.y)};
        spots.push_back({ProblemKind::overlap, i + 1, overlaps.size(), middle, box});
    }
    return spots;
}

std::optional<ProblemSpot> ProblemNavigator::step(const PathList& paths,
                                                  const std::vector<OverlapSpan>& overlaps,
                                                  int direction) {
    const std::vector<ProblemSpot> spots = find_problem_spots(paths, overlaps);
    if (spots.empty()) {
        current_.reset();
        return std::nullopt;
    }
    const std::size_t n = spots.size();
    if (!current_ || *current_ >= n) {
        current_ = direction >= 0 ? 0 : n - 1;
    } else {
        current_ = direction >= 0 ? (*current_ + 1) % n : (*current_ + n - 1) % n;
    }
    return spots[*current_];
}

}  // namespace dxfclean::frame
