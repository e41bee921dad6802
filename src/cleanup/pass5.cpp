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
void join_in_stages(PathList& paths) {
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

void pass5(PathList& paths) {
    if (paths.empty()) return;
    join_in_stages(paths);
    close_near_ends(paths);
    remove_spike(paths);
    check_selfintersection(paths);
}

}  // namespace dxfclean::cleanup
