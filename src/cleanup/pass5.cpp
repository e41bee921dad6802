#include "cleanup/pass5.hpp"

#include <cmath>

#include "cleanup/check_selfintersection.hpp"
#include "cleanup/remove_spike.hpp"
#include "model/primitives.hpp"

namespace dxfclean::cleanup {
namespace {

// The joining stages as fractions of the largest gap; the last one is the gap itself, which is
// also the closing distance. With the default gap 2 they are 0.1, 0.5, 1.0 and 2.0 exactly: each
// product is a doubling of the fraction, exact in binary.
constexpr double stage_fractions[] = {0.05, 0.25, 0.5, 1.0};
constexpr int max_rounds_per_stage = 50;
static_assert(default_gap * stage_fractions[0] == 0.1 && default_gap * stage_fractions[1] == 0.5 &&
              default_gap * stage_fractions[2] == 1.0 && default_gap * stage_fractions[3] == 2.0);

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
std::size_t join_in_stages(PathList& paths, double gap) {
    const std::size_t paths_before = paths.size();
    for (std::size_t stage = 0; stage < std::size(stage_fractions); ++stage) {
        const double tol = gap * stage_fractions[stage];
        bool stage_merged = false;
        // A round searches only from the chains its previous round says may still join.
        std::vector<char> focus;
        for (int round = 0; round < max_rounds_per_stage; ++round) {
            const Counts before = count(paths);
            detail::merge_openpath(paths, tol, false, &focus);
            const Counts after = count(paths);
            if (after.paths < before.paths || after.open < before.open) stage_merged = true;
            if (after == before) break;
        }
        if (!stage_merged && stage > 0) break;
    }
    return paths_before - paths.size();
}

// Closes, in place, single open paths whose ends lie within close_tol (the largest gap), unless
// they run like arcs.
void close_near_ends(PathList& paths, double close_tol) {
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

Pass5Counts pass5(PathList& paths, double gap) {
    Pass5Counts counts;
    if (paths.empty()) return counts;
    // Joining and closing never open a closed path, so the closed paths gained are those closed.
    const Counts before = count(paths);
    counts.joins_made = join_in_stages(paths, gap);
    close_near_ends(paths, gap);
    const Counts after = count(paths);
    counts.paths_closed = (after.paths - after.open) - (before.paths - before.open);
    counts.spikes_removed = remove_spike(paths);
    counts.self_crossings_split = check_selfintersection(paths);
    return counts;
}

}  // namespace dxfclean::cleanup
