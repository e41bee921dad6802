#include "cleanup/pass4.hpp"

#include <algorithm>
#include <vector>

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
    CoverSearch search(paths, tol);
    if (!search.has_segments()) return 0;
    const std::vector<char> marked = search.run();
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
