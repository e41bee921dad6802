#include "cleanup/pass5.hpp"

#include <cmath>

#include "cleanup/check_selfintersection.hpp"
#include "cleanup/remove_spike.hpp"
#include "model/primitives.hpp"

namespace dxfclean::cleanup {
namespace {

constexpr double stage_tolerances[] = {0.1, 0.5, 1.0, 2.0};
constexpr int max_rounds_per_stage = 50;
constexpr double close_tol = 2.0;

struct Counts {
    std::size_t paths, open;
    bool operator==(const Counts&) const = default;
};

Counts count(const PathList& paths) {
    std::size_t open = 0;
    for (const Path& p : paths) open += !p.closed;
    return {paths.size(), open};
}

// Joins at growing tolerances. A larger tolerance is tried only while the previous stage still
// joined something; the first stage never stops the escalation, so a drawing whose gaps are all
// wider than the smallest tolerance still gets the second.
// Returns how many paths were joined onto chains: every join takes one path out of the drawing.
std::size_t join_in_stages(PathList& paths) {
    const std::size_t paths_before = paths.size();
    for (std::size_t stage = 0; stage < std::size(stage_tolerances); ++stage) {
        bool stage_merged = false;
        for (int round = 0; round < max_rounds_per_stage; ++round) {
            const Counts before = count(paths);
            merge_openpath(paths, stage_tolerances[stage]);
            const Counts after = count(paths);
            if (after.paths < before.paths || after.open < before.open) stage_merged = true;
            if (after == before) break;
        }
        if (!stage_merged && stage > 0) break;
    }
    return paths_before - paths.size();
}

// Closes, in place, single open paths whose ends lie within close_tol, unless they run like arcs.
void close_near_ends(PathList& paths) {
    for (Path& path : paths) {
        auto& pts = path.points;
        if (path.closed || pts.size() < 3) continue;
        const double d = std::hypot(pts.front().x - pts.back().x, pts.front().y - pts.back().y);
        if (d > close_tol) continue;
        if (d > 1e-9 && polyline_len(pts) > 5 * d && is_arc(pts)) continue;
        if (d < 1e-9 && pts.size() > 3) pts.pop_back();
        path.closed = true;
    }
}

}  // namespace

Pass5Counts pass5(PathList& paths) {
    Pass5Counts counts;
    if (paths.empty()) return counts;
    // Joining and closing never open a closed path, so the closed paths gained are those closed.
    const Counts before = count(paths);
    counts.joins_made = join_in_stages(paths);
    close_near_ends(paths);
    const Counts after = count(paths);
    counts.paths_closed = (after.paths - after.open) - (before.paths - before.open);
    counts.spikes_removed = remove_spike(paths);
    counts.self_crossings_split = check_selfintersection(paths);
    return counts;
}

}  // namespace dxfclean::cleanup
