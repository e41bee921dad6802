/*
 * Lists segments in a single pass, each with its path index, start index and both end points.
 */
#include "support/all_segments.hpp"

namespace dxfclean {

std::vector<SegmentRef> get_allseg(const PathList& paths) {
    std::size_t total = 0;
    for (const Path& path : paths) total += path.points.size();
    std::vector<SegmentRef> segs;
    segs.reserve(total);
    for (std::size_t pi = 0; pi < paths.size(); ++pi) {
        const auto& pts = paths[pi].points;
        const std::size_t n = pts.size();
        // Written as k + 1 < n because n - 1 would wrap around for an empty path.
        for (std::size_t k = 0; k + 1 < n; ++k) segs.push_back({pi, k, pts[k], pts[k + 1]});
        if (paths[pi].closed && n >= 3) segs.push_back({pi, n - 1, pts[n - 1], pts[0]});
    }
    return segs;
}

}  // namespace dxfclean
