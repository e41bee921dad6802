#include "cleanup/pass4.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "cleanup/cancel.hpp"
#include "cleanup/index/nested_boxes.hpp"
#include "cleanup/search/cover_search.hpp"
#include "model/bbox.hpp"
#include "model/primitives.hpp"

namespace dxfclean::cleanup {
namespace {

// Drops paths of fewer than 2 points and open paths shorter than tiny_tol; returns how many.
std::size_t remove_tiny(PathList& paths, double tiny_tol) {
    std::vector<char> drop(paths.size(), 0);
    bool any = false;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const Path& p = paths[i];
        drop[i] = p.points.size() < 2 || (!p.closed && polyline_len(p.points) < tiny_tol);
        any = any || drop[i];
    }
    if (!any) return 0;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < paths.size(); ++i)
        if (!drop[i]) {
            if (kept != i) paths[kept] = std::move(paths[i]);
            ++kept;
        }
    const std::size_t removed = paths.size() - kept;
    paths.resize(kept);
    return removed;
}

// A path is removed only when it has fewer than 2 points, no length, or a cover; and every
// sample of a covered path lies within tol of its cover's segments, so within the cover's box
// widened by tol. A path of some length whose samples lie in no other path's widened box, and
// whose own widened box holds no other path's samples, is neither removed nor covers another.
// The search leaves such paths out. Nothing, when none is left out or when the drawing is one
// that the search refuses (coordinates beyond its grid, too many segments), so that it fails as
// it always has.
std::optional<std::vector<std::size_t>> searched_paths(const PathList& paths, double tol) {
    const std::size_t n = paths.size();
    // Inner box: where the samples lie (the ends of the segments that are sampled); outer box:
    // where the segments lie (all points).
    std::vector<Extents> inner(n), outer(n);
    std::vector<char> present(n, 0);
    std::vector<double> length(n, 0.0);
    std::size_t points = 0;
    double magnitude = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (i % 1024 == 0) cancel_point();
        const auto& pts = paths[i].points;
        points += pts.size();
        for (const Point& p : pts)
            if (!(std::abs(p.x) < 4e18 && std::abs(p.y) < 4e18)) return std::nullopt;
        if (pts.size() < 2) continue;
        outer[i] = points_box(pts);
        magnitude = std::max(magnitude, dxfclean::magnitude(outer[i]));
        // Segments in the search's order, summed as it sums them.
        bool sampled = false;
        auto add = [&](const Point& a, const Point& b) {
            const double len = std::hypot(b.x - a.x, b.y - a.y);
            length[i] += len;
            if (len < 1e-12) return;
            if (!sampled) inner[i] = point_box(a);
            sampled = true;
            grow(inner[i], a);
            grow(inner[i], b);
        };
        for (std::size_t k = 0; k + 1 < pts.size(); ++k) add(pts[k], pts[k + 1]);
        if (paths[i].closed && pts.size() >= 3) add(pts.back(), pts.front());
        present[i] = sampled;
    }
    if (points >= (std::size_t{1} << 27)) return std::nullopt;
    // Beyond tol, the rounding of the samples and of their distances, many times over.
    const double margin = tol + tol * 1e-6 + magnitude * 1e-12;
    const std::vector<char> nested = nested_boxes(inner, outer, present, margin);
    std::vector<std::size_t> only;
    only.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
        if (nested[i] || !(length[i] >= 1e-12)) only.push_back(i);
    if (only.size() == n) return std::nullopt;
    return only;
}

}  // namespace

Pass4Counts pass4(PathList& paths, bool skip_tiny, std::optional<double> tolerance) {
    Pass4Counts counts;
    if (paths.empty()) return counts;
    const BboxTol bt = get_bbox_tol(paths, tolerance);
    const double tol = std::max(bt.tol, 0.05);
    if (!skip_tiny)
        counts.tiny_removed = remove_tiny(paths, std::max({tol * 10, bt.bbox_size * 0.005, 0.5}));
    // Up to 20 searches, until one removes nothing; but a second search never removes anything.
    // Every path that survived the first one was tried there against every path still present,
    // with the same lengths, boxes and tol, and a path_on_path answer depends on those two paths
    // alone; and removals only take covers away. So one search gives the same drawing.
    counts.covered_removed = remove_online(paths, tol);
    return counts;
}

std::size_t remove_online(PathList& paths, double tol) {
    if (paths.size() < 2) return 0;
    std::vector<char> marked;
    if (const auto only = searched_paths(paths, tol)) {
        // Some path has 2 points, so the drawing has segments; a search over paths without any
        // removes them all, as they have fewer than 2 points.
        CoverSearch search(paths, *only, tol);
        const std::vector<char> found =
            search.has_segments() ? search.run() : std::vector<char>(only->size(), 1);
        marked.assign(paths.size(), 0);
        for (std::size_t k = 0; k < only->size(); ++k) marked[(*only)[k]] = found[k];
    } else {
        CoverSearch search(paths, tol);
        if (!search.has_segments()) return 0;
        marked = search.run();
    }
    std::size_t removed = 0, kept = 0;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (marked[i]) {
            ++removed;
            continue;
        }
        if (kept != i) paths[kept] = std::move(paths[i]);
        ++kept;
    }
    paths.resize(kept);
    return removed;
}

}  // namespace dxfclean::cleanup
