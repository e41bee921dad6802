#include "cleanup/check_selfintersection.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "cleanup/cancel.hpp"
#include "cleanup/search/self_crossing.hpp"

namespace dxfclean::cleanup {
namespace {

constexpr int max_iterations = 10;
// The segment pairs one splitting may test: about a second of work, more for a drawing with so
// many points that its few tests per segment add up to more. Ordinary drawings stay far below.
std::uint64_t max_pair_tests(const PathList& paths) {
    std::uint64_t points = 0;
    for (const Path& path : paths) points += path.points.size();
    return std::max(std::uint64_t{1} << 25, 8 * points);
}

// Splits a path at crossing c; the pieces in their order in the drawing, each with the path's
// layer and colour.
std::vector<Path> split_at(const Path& path, const detail::SelfCrossing& c) {
    const auto& p = path.points;
    const std::size_t n = p.size(), a = c.a, b = c.b;
    const Point s = p[a], e = p[a + 1 == n ? 0 : a + 1];
    const Point x{s.x + c.t * (e.x - s.x), s.y + c.t * (e.y - s.y)};
    std::vector<Path> pieces;
    if (path.closed) {
        // Loop A runs from the crossing through a + 1 .. b (the start of segment b, the last
        // point when b is the closing segment), loop B on from b + 1 round to a.
        std::vector<Point> loop_a{x}, loop_b{x};
        loop_a.insert(loop_a.end(), p.begin() + static_cast<std::ptrdiff_t>(a + 1),
                      p.begin() + static_cast<std::ptrdiff_t>(b + 1));
        loop_a.push_back(x);
        for (std::size_t k = (b + 1) % n;; k = (k + 1) % n) {
            loop_b.push_back(p[k]);
            if (k == a) break;
        }
        loop_b.push_back(x);
        for (auto* loop : {&loop_a, &loop_b}) {
            if (loop->size() < 3) continue;
            if (loop->size() > 3) loop->pop_back();
            pieces.push_back({std::move(*loop), true, path.style});
        }
        return pieces;
    }
    std::vector<Point> middle{x};
    middle.insert(middle.end(), p.begin() + static_cast<std::ptrdiff_t>(a + 1),
                  p.begin() + static_cast<std::ptrdiff_t>(b + 1));
    pieces.push_back({std::move(middle), true, path.style});
    std::vector<Point> part_a(p.begin(), p.begin() + static_cast<std::ptrdiff_t>(a + 1));
    part_a.push_back(x);
    std::vector<Point> part_b{x};
    part_b.insert(part_b.end(), p.begin() + static_cast<std::ptrdiff_t>(b + 1), p.end());
    for (auto* part : {&part_a, &part_b}) {
        const Point f = part->front(), l = part->back();
        if (std::hypot(f.x - l.x, f.y - l.y) < 0.01 && part->size() >= 3) {
            part->pop_back();
            pieces.push_back({std::move(*part), true, path.style});
        } else {
            pieces.push_back({std::move(*part), false, path.style});
        }
    }
    return pieces;
}

}  // namespace

std::size_t check_selfintersection(PathList& paths) {
    return check_selfintersection(paths, max_pair_tests(paths));
}

std::size_t check_selfintersection(PathList& paths, std::uint64_t pair_test_limit) {
    if (paths.empty()) return 0;
    std::size_t splits_made = 0;
    // A path found without a crossing is unchanged in the next iteration and is not searched
    // again; only the pieces of split paths are.
    std::vector<char> clean(paths.size(), 0);
    detail::PairTestBudget tests(pair_test_limit);
    detail::SelfCrossingFinder finder;
    finder.set_budget(&tests);
    for (int iteration = 0; iteration < max_iterations; ++iteration) {
        // The pieces of every split path, found before anything is moved, so that a failure
        // leaves the drawing of the last completed iteration.
        std::vector<std::pair<std::size_t, std::vector<Path>>> splits;
        std::size_t total = paths.size();
        for (std::size_t k = 0; k < paths.size(); ++k) {
            if (k % 1024 == 0) cancel_point();
            if (clean[k] || paths[k].points.size() < 4) continue;
            if (auto c = finder.find(paths[k].points, paths[k].closed)) {
                splits.emplace_back(k, split_at(paths[k], *c));
                total += splits.back().second.size() - 1;
            }
        }
        if (splits.empty()) return splits_made;
        PathList next;
        std::vector<char> next_clean;
        next.reserve(total);
        next_clean.reserve(total);
        std::size_t s = 0;
        for (std::size_t k = 0; k < paths.size(); ++k) {
            if (s < splits.size() && splits[s].first == k) {
                for (Path& piece : splits[s].second) {
                    next.push_back(std::move(piece));
                    next_clean.push_back(0);
                }
                ++s;
            } else {
                next.push_back(std::move(paths[k]));
                next_clean.push_back(1);
            }
        }
        paths = std::move(next);
        clean = std::move(next_clean);
        splits_made += splits.size();
    }
    return splits_made;
}

}  // namespace dxfclean::cleanup
