/*
 * Joins open polylines end to end into longer chains and closes those whose ends meet. Each unused
 * open path seeds a chain that grows from its last point, then from its first, with a grid of path
 * ends supplying the nearest candidate and a crossing count able to refuse it. The grid and the
 * used flags are shared by all chains of one merge, so path order affects the result. The pass
 * repeats the merge at growing tolerances, closes what is still nearly closed, and then hands the
 * paths to spike removal and the self-intersection check.
 */
#include <cmath>
#include <map>
#include <set>

#include "model/grid.hpp"
#include "model/primitives.hpp"
#include "reference_b.hpp"

namespace dxfclean::reference_b {
namespace {

// Counts intersections between the chain's segments and the segments a piece would add, and stops
// as soon as the count passes max_cross. With a limit of 3, the fourth crossing refuses the piece.
bool crosses(const std::vector<Point>& chain, const std::vector<Point>& np, int max_cross,
             bool prepend) {
    // A two-point piece arrives here as one point, its joint already dropped, so it is accepted
    // untested.
    if (chain.size() < 2 || np.size() < 2) return false;
    std::vector<std::pair<Point, Point>> added;
    // The connecting segment counts too, since it runs from the chain's own end rather than from
    // the piece's dropped end point.
    if (prepend)
        added.push_back({np.back(), chain.front()});
    else
        added.push_back({chain.back(), np.front()});
    for (std::size_t k = 0; k + 1 < np.size(); ++k) added.push_back({np[k], np[k + 1]});
    const Point joint = prepend ? chain.front() : chain.back();
    double nminx = joint.x, nmaxx = joint.x, nminy = joint.y, nmaxy = joint.y;
    for (const Point& q : np) {
        nminx = std::min(nminx, q.x), nmaxx = std::max(nmaxx, q.x);
        nminy = std::min(nminy, q.y), nmaxy = std::max(nmaxy, q.y);
    }
    // The two segments next to the joint are left out. With 10 segments, appending tests 0 to 7
    // and prepending 2 to 9; the min keeps the unsigned subtraction from wrapping on a one-segment
    // chain.
    const std::size_t segs = chain.size() - 1, skip = std::min<std::size_t>(2, segs);
    const std::size_t from = prepend ? skip : 0, to = prepend ? segs : segs - skip;
    int count = 0;
    for (std::size_t ci = from; ci < to; ++ci) {
        const Point a = chain[ci], b = chain[ci + 1];
        const double cminx = std::min(a.x, b.x), cmaxx = std::max(a.x, b.x);
        const double cminy = std::min(a.y, b.y), cmaxy = std::max(a.y, b.y);
        // The slack keeps boxes that merely touch from being dismissed through rounding.
        if (cmaxx + 1e-9 < nminx || nmaxx + 1e-9 < cminx) continue;
        if (cmaxy + 1e-9 < nminy || nmaxy + 1e-9 < cminy) continue;
        for (const auto& [s, e] : added)
            if (seg_intersect(a, b, s, e) && ++count > max_cross) return true;
    }
    return false;
}

}  // namespace

bool is_cross(const std::vector<Point>& chain, const std::vector<Point>& np, int max_cross) {
    return crosses(chain, np, max_cross, false);
}
bool is_cross2(const std::vector<Point>& chain, const std::vector<Point>& np, int max_cross) {
    return crosses(chain, np, max_cross, true);
}

void merge_openpath(PathList& paths, double tol) {
    PathList closed_path, open_path;
    for (const Path& p : paths) (p.closed ? closed_path : open_path).push_back(p);
    if (paths.empty() || open_path.empty()) return;
    const std::size_t n = open_path.size();
    // Cells at least twice the tolerance wide ensure that the nine cells around a point hold every
    // end within tolerance.
    const double ep_cell = std::max(tol * 2, 0.5);
    std::vector<char> used(n, 0);
    // Ordered sets make a cell yield its paths by ascending index, which settles exact ties.
    std::map<std::pair<std::int64_t, std::int64_t>, std::set<std::size_t>> ep_hash;
    auto key = [&](const Point& p) {
        const CellKey k = cell_key(p, ep_cell);
        return std::pair{k.ix, k.iy};
    };
    // Paths with fewer than two points are never entered, so no chain can pick them up.
    auto add2hash = [&](std::size_t j) {
        const auto& p = open_path[j].points;
        if (p.size() < 2) return;
        ep_hash[key(p.front())].insert(j);
        ep_hash[key(p.back())].insert(j);
    };
    auto remove_hash = [&](std::size_t j) {
        const auto& p = open_path[j].points;
        if (p.size() < 2) return;
        for (const Point& q : {p.front(), p.back()}) {
            auto it = ep_hash.find(key(q));
            if (it != ep_hash.end()) it->second.erase(j);
        }
    };
    for (std::size_t j = 0; j < n; ++j) add2hash(j);
    struct Cand {
        std::size_t j;
        bool rev;
        double d;
    };
    // Collects ends within tol, keeps those almost as near as the nearest, and among these prefers
    // the one that continues dir most directly.
    auto find_nearest = [&](const Point& t, std::optional<Point> dir) -> std::optional<Cand> {
        std::vector<Cand> cands;
        std::set<std::size_t> visited;
        const auto [tx, ty] = key(t);
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
                auto it = ep_hash.find({tx + dx, ty + dy});
                if (it == ep_hash.end()) continue;
                for (std::size_t j : it->second) {
                    // A path whose ends lie in two cells is measured once, at the first cell met,
                    // and both its ends may become candidates.
                    if (visited.count(j) || used[j]) continue;
                    visited.insert(j);
                    const auto& p = open_path[j].points;
                    if (p.size() < 2) continue;
                    const double d0 = std::hypot(t.x - p.front().x, t.y - p.front().y);
                    if (d0 <= tol) cands.push_back({j, false, d0});
                    const double d1 = std::hypot(t.x - p.back().x, t.y - p.back().y);
                    if (d1 <= tol) cands.push_back({j, true, d1});
                }
            }
        if (cands.empty()) return std::nullopt;
        if (cands.size() == 1) return cands[0];
        double mn = cands[0].d;
        for (const Cand& c : cands) mn = std::min(mn, c.d);
        std::vector<Cand> near;
        // At tol 0.5 with the nearest end 0.2 away the limit is 0.25, so an end 0.24 away still
        // competes on direction.
        for (const Cand& c : cands)
            if (c.d <= mn + tol * 0.1) near.push_back(c);
        if (!dir || near.size() == 1 || std::hypot(dir->x, dir->y) < 1e-12) {
            // The stable sort leaves equally near ends in the order the cell walk met them.
            std::stable_sort(near.begin(), near.end(),
                             [](const Cand& a, const Cand& b) { return a.d < b.d; });
            return near[0];
        }
        const double len = std::hypot(dir->x, dir->y);
        const double ndx = dir->x / len, ndy = dir->y / len;
        Cand best = near[0];
        double best_score = -2.0;
        for (const Cand& c : near) {
            const auto& p = open_path[c.j].points;
            // A forward piece is judged by its first segment, a reversed one by the chord from its
            // last point to its first.
            const double cx = c.rev ? p.front().x - p.back().x : p[1].x - p[0].x;
            const double cy = c.rev ? p.front().y - p.back().y : p[1].y - p[0].y;
            const double cl = std::hypot(cx, cy);
            // A zero-length direction scores like a full turn back, yet still beats the starting
            // -2, and the strict comparison below lets the first of equal scores win.
            const double score = cl < 1e-12 ? -1.0 : (ndx * cx + ndy * cy) / cl;
            if (score > best_score) best_score = score, best = c;
        }
        return best;
    };
    PathList result = closed_path;
    for (std::size_t i = 0; i < n; ++i) {
        if (used[i]) continue;
        used[i] = 1;
        remove_hash(i);
        std::vector<Point> chain = open_path[i].points;
        std::set<std::size_t> skipped;
        // Every attempt either uses up or sets aside one path, so n attempts are enough.
        for (std::size_t att = 0; att < n; ++att) {
            std::optional<Point> dir;
            if (chain.size() >= 2)
                dir = Point{chain.back().x - chain[chain.size() - 2].x,
                            chain.back().y - chain[chain.size() - 2].y};
            auto c = find_nearest(chain.back(), dir);
            if (!c) break;
            std::vector<Point> pts = open_path[c->j].points;
            if (c->rev) std::reverse(pts.begin(), pts.end());
            // The piece's near end is dropped and the chain's own end stays as the joint:
            // (0,0),(10,0) plus (10,0.05),(20,0.05) gives (0,0),(10,0),(20,0.05).
            std::vector<Point> connect(pts.begin() + 1, pts.end());
            if (is_cross(chain, connect)) {
                skipped.insert(c->j);
                // Taking a refused piece out of the grid lets the next search reach the next best
                // candidate instead of finding this one again.
                remove_hash(c->j);
                continue;
            }
            used[c->j] = 1;
            remove_hash(c->j);
            chain.insert(chain.end(), connect.begin(), connect.end());
        }
        // Refusal holds for this end only; the pieces return for the search at the chain's start
        // and for later chains.
        for (std::size_t j : skipped)
            if (!used[j]) add2hash(j);
        skipped.clear();
        for (std::size_t att = 0; att < n; ++att) {
            std::optional<Point> dir;
            if (chain.size() >= 2) dir = Point{chain[0].x - chain[1].x, chain[0].y - chain[1].y};
            auto c = find_nearest(chain.front(), dir);
            if (!c) break;
            std::vector<Point> pts = open_path[c->j].points;
            // Here the piece must finish at the chain's start, so it is turned when its first
            // point is the near one, the opposite of appending.
            if (!c->rev) std::reverse(pts.begin(), pts.end());
            std::vector<Point> prepend(pts.begin(), pts.end() - 1);
            if (is_cross2(chain, prepend)) {
                skipped.insert(c->j);
                remove_hash(c->j);
                continue;
            }
            used[c->j] = 1;
            remove_hash(c->j);
            chain.insert(chain.begin(), prepend.begin(), prepend.end());
        }
        for (std::size_t j : skipped)
            if (!used[j]) add2hash(j);
        bool closed = false;
        if (chain.size() >= 3) {
            const double d =
                std::hypot(chain.front().x - chain.back().x, chain.front().y - chain.back().y);
            if (d <= tol) {
                // An arc with a real gap, more than five times as long as that gap, stays open
                // although its ends are within tolerance.
                if (d > 1e-9 && polyline_len(chain) > 5 * d && is_arc(chain)) {
                } else {
                    // A repeated end point is dropped only if at least three points remain, so P,
                    // Q, P keeps all three.
                    if (d < 1e-9 && chain.size() > 3) chain.pop_back();
                    closed = true;
                }
            }
        }
        result.push_back({chain, closed});
    }
    paths = result;
}

void pass5(PathList& paths) {
    if (paths.empty()) return;
    const double tols[] = {0.1, 0.5, 1.0, 2.0};
    auto counts = [&] {
        std::size_t open = 0;
        for (const Path& p : paths) open += !p.closed;
        return std::pair{paths.size(), open};
    };
    // A stage repeats until neither the path count nor the open count changes, at most 50 times.
    for (int s = 0; s < 4; ++s) {
        bool merged = false;
        for (int r = 0; r < 50; ++r) {
            const auto before = counts();
            merge_openpath(paths, tols[s]);
            const auto after = counts();
            // A chain that closes without joining lowers only the open count, so both are
            // compared.
            if (after.first < before.first || after.second < before.second) merged = true;
            if (after == before) break;
        }
        // Only the first stage may achieve nothing and still be followed by another. A lone gap of
        // 0.3 therefore joins at 0.5, while one of 0.8 ends the stages there.
        if (!merged && s > 0) break;
    }
    // Applies the closing rule at 2.0 whichever stage was reached last, so ends 1.5 apart still
    // close even if the stages stopped at 0.5.
    for (Path& path : paths) {
        if (path.closed || path.points.size() < 3) continue;
        auto& pts = path.points;
        const double d = std::hypot(pts.front().x - pts.back().x, pts.front().y - pts.back().y);
        if (d > 2.0) continue;
        if (d > 1e-9 && polyline_len(pts) > 5 * d && is_arc(pts)) continue;
        if (d < 1e-9 && pts.size() > 3) pts.pop_back();
        path.closed = true;
    }
    remove_spike(paths);
    check_selfintersection(paths);
}

}  // namespace dxfclean::reference_b
