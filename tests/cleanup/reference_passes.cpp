/*
 * Cleans a list of paths in place: folds within a path, duplicate paths, overlaps near path ends,
 * and paths that lie along another one. The passes are separate entry points, and only the last
 * one builds on another, calling remove_online until it removes nothing. The numbered passes take
 * their tolerance from the bounding box of the drawing as they receive it, while remove_dup and
 * remove_online are given theirs. Sampling, length tables and trimming come from the cleanup code.
 */
#include "reference_passes.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "cleanup/pass2.hpp"
#include "cleanup/pass3.hpp"
#include "model/bbox.hpp"
#include "model/grid.hpp"
#include "model/primitives.hpp"
#include "support/all_segments.hpp"
#include "support/ordered_grid.hpp"

namespace dxfclean::reference {
namespace {

double dist(const Point& a, const Point& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Walks the points once, comparing the last kept point a with the next two, b and c. Expects at
// least one point, as p[0] is read at once, and returns whether anything was dropped.
bool scan_once(std::vector<Point>& p, double tol) {
    const std::size_t n = p.size();
    std::vector<Point> out{p[0]};
    bool removed = false;
    std::size_t i = 1;
    while (i < n - 1) {
        const Point a = out.back(), b = p[i], c = p[i + 1];
        const double la = dist(b, a), lb = dist(c, b);
        // The cosine limit asks for a turn within about 11.5 degrees of straight back, and c may
        // lie no farther from a than b does, plus tol. With a at 0 and b at 10, c at 3 drops b,
        // but c at -12 keeps it when tol is 0.1. The length tests come first because la * lb is a
        // divisor.
        const bool reversal =
            la > 1e-9 && lb > 1e-9 &&
            ((b.x - a.x) * (c.x - b.x) + (b.y - a.y) * (c.y - b.y)) / (la * lb) < -0.98 &&
            dist(c, a) <= la + tol;
        if (reversal) {
            // When c falls back onto a, the kept point already stands for it and both b and c go.
            if (!(dist(c, a) < tol)) out.push_back(c);
            i += 2;
            removed = true;
        } else {
            out.push_back(b);
            i += 1;
        }
    }
    // A fold at the very end moves i to n, and its last point has then been dealt with; otherwise
    // the last point is still to be copied.
    if (i == n - 1) out.push_back(p[n - 1]);
    p = out;
    return removed;
}

}  // namespace

void pass1(PathList& paths) {
    if (paths.empty()) return;
    const double tol = get_bbox_tol(paths).tol;
    for (Path& path : paths) {
        if (path.points.size() < 3) continue;
        std::vector<Point> pts = path.points;
        // Dropping a point creates new neighbours that may fold again, so the scan repeats. Each
        // removal shortens the list, which bounds the loop.
        while (pts.size() >= 3 && scan_once(pts, tol)) {
        }
        path.points = pts;
    }
}

// Two paths count as duplicates when points at equal fractions of their lengths stay within tol,
// in the same or the opposite direction. The one with more points survives, and on a tie the
// earlier one.
void remove_dup(PathList& paths, double tol) {
    const std::size_t n = paths.size();
    if (n == 0) return;
    std::vector<std::vector<double>> cum(n);
    std::vector<double> len(n), cx(n), cy(n);
    for (std::size_t i = 0; i < n; ++i) {
        const auto& p = paths[i].points;
        cum[i] = cleanup::cumul(p);
        len[i] = cum[i].empty() ? 0.0 : cum[i].back();
        double sx = 0, sy = 0;
        for (const Point& q : p) sx += q.x, sy += q.y;
        // An empty path gives NaN here, but the loops below skip such paths before using it, and
        // they are kept.
        cx[i] = sx / static_cast<double>(p.size());
        cy[i] = sy / static_cast<double>(p.size());
    }
    auto match = [&](std::size_t i, std::size_t j, bool reverse) {
        double worst = 0;
        // Compares 37 positions, both ends included, and stops at the first one out of tolerance.
        for (int k = 0; k <= 36; ++k) {
            const double t = k / 36.0;
            const Point a = cleanup::sample_at(paths[i].points, cum[i], len[i], t);
            const Point b =
                cleanup::sample_at(paths[j].points, cum[j], len[j], reverse ? 1 - t : t);
            worst = std::max(worst, dist(a, b));
            if (worst > tol) return false;
        }
        return true;
    };
    std::vector<bool> marked(n, false);
    for (std::size_t i = 0; i < n; ++i) {
        if (marked[i] || paths[i].points.empty()) continue;
        for (std::size_t j = i + 1; j < n; ++j) {
            if (marked[j] || paths[j].points.empty()) continue;
            // These cheap tests spare most of the sampling: with tol 0.1, centres more than 2
            // apart or lengths differing by more than 1 rule a pair out. The centres are vertex
            // means, so they depend on how the vertices are spaced as well as on the shape.
            if (std::hypot(cx[i] - cx[j], cy[i] - cy[j]) > 20 * tol) continue;
            if (std::abs(len[i] - len[j]) > 10 * tol) continue;
            if (!match(i, j, false) && !match(i, j, true)) continue;
            if (paths[i].points.size() >= paths[j].points.size()) {
                marked[j] = true;
            } else {
                marked[i] = true;
                // Path i is gone, so it must not go on to remove others.
                break;
            }
        }
    }
    PathList kept;
    for (std::size_t i = 0; i < n; ++i)
        if (!marked[i]) kept.push_back(paths[i]);
    paths = kept;
}

// Offers each open path, together with the paths that have an end near one of its own ends, to
// trim_overlap. A round without any trimming ends the pass, and ten rounds are the limit.
void pass3(PathList& paths) {
    if (paths.empty()) return;
    const double tol = get_bbox_tol(paths).tol;
    for (int iteration = 0; iteration < 10; ++iteration) {
        const double cell = std::max(tol * 100, 5.0);
        // Built anew in each round from the ends as they stand then, because trimming can move
        // them.
        std::map<std::pair<std::int64_t, std::int64_t>, std::set<std::size_t>> hash;
        auto add2hash = [&](std::size_t idx, const Point& pt) {
            const std::int64_t cx = cell_index(pt.x, cell), cy = cell_index(pt.y, cell);
            // Each end is entered in its own cell and the eight around it, so looking up a single
            // cell also finds ends just across a cell border.
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy) hash[{cx + dx, cy + dy}].insert(idx);
        };
        auto get_candidates = [&](const Point& pt) {
            const auto it = hash.find({cell_index(pt.x, cell), cell_index(pt.y, cell)});
            return it == hash.end() ? std::set<std::size_t>{} : it->second;
        };
        for (std::size_t i = 0; i < paths.size(); ++i)
            if (paths[i].points.size() >= 2) {
                add2hash(i, paths[i].points.front());
                add2hash(i, paths[i].points.back());
            }
        int total = 0;
        for (std::size_t i = 0; i < paths.size(); ++i) {
            // A closed path is passed over here, yet its first and last points are in the hash, so
            // it can still turn up as j.
            if (paths[i].points.size() < 2 || paths[i].closed) continue;
            std::set<std::size_t> cands = get_candidates(paths[i].points.front());
            const auto more = get_candidates(paths[i].points.back());
            cands.insert(more.begin(), more.end());
            cands.erase(i);
            // The set yields the candidates in index order, which fixes the order of the trims.
            for (std::size_t j : cands) {
                // All hashed paths had two points when the round began; this matters if an earlier
                // trim shortened one.
                if (paths[j].points.size() < 2) continue;
                total += cleanup::trim_overlap(paths, i, j, tol);
            }
        }
        if (total == 0) break;
    }
}

// Removes each path that lies within tol of a single other path along its whole length, and
// returns how many went. Coverage shared between several paths does not count.
std::size_t remove_online(PathList& paths, double tol) {
    const std::size_t n = paths.size();
    if (n < 2) return 0;
    std::vector<double> len(n, 0.0);
    std::vector<Extents> box(n);
    for (std::size_t i = 0; i < n; ++i) {
        const auto& p = paths[i].points;
        for (std::size_t k = 0; k + 1 < p.size(); ++k) len[i] += dist(p[k + 1], p[k]);
        if (paths[i].closed && p.size() >= 3) len[i] += dist(p.front(), p.back());
        if (!p.empty()) box[i] = *bounding_box({paths[i]});
    }
    const auto segs = get_allseg(paths);
    if (segs.empty()) return 0;
    std::vector<double> seg_lens;
    for (const auto& s : segs)
        if (dist(s.start, s.end) > 1e-12) seg_lens.push_back(dist(s.start, s.end));
    std::sort(seg_lens.begin(), seg_lens.end());
    // The cell is twice the median segment length, but at least 100 tol and 2. A median of 30 with
    // tol 0.1 gives 60.
    const double cell = seg_lens.empty()
                            ? std::max(tol * 100, 2.0)
                            : std::max({seg_lens[seg_lens.size() / 2] * 2, tol * 100, 2.0});
    const SegmentGrid grid = build_seg(segs, cell);
    std::vector<std::vector<std::size_t>> path_seg_indices(n);
    for (std::size_t k = 0; k < segs.size(); ++k) path_seg_indices[segs[k].path_index].push_back(k);
    std::vector<std::size_t> order(n), order_long(n);
    for (std::size_t i = 0; i < n; ++i) order[i] = order_long[i] = i;
    // Short paths are judged first and long ones tried first as cover, so a small piece goes
    // before the path it lies on. The stable sort settles ties by index: of two paths with equal
    // length that cover each other, the earlier goes.
    std::stable_sort(order.begin(), order.end(), [&](auto a, auto b) { return len[a] < len[b]; });
    std::stable_sort(order_long.begin(), order_long.end(),
                     [&](auto a, auto b) { return len[a] > len[b]; });
    auto overlap_box = [](const Extents& a, const Extents& b, double m) {
        return !(a.maxx + m < b.minx || b.maxx + m < a.minx || a.maxy + m < b.miny ||
                 b.maxy + m < a.miny);
    };
    // A quick look in the nearby cells. A hit is final because the true distance is measured, but
    // a miss is not, so path_on_path then asks point_on_2, which goes through all segments of j.
    auto point_on_1 = [&](const Point& pt, std::size_t j) {
        bool found = false;
        for_each_neighbour(cell_key(pt, cell), [&](const CellKey& key) {
            const auto* entry = grid.find(key);
            // The visitor cannot break off the walk over the cells, so later calls return at once
            // after a hit.
            if (!entry || found) return;
            for (std::size_t k : *entry)
                if (segs[k].path_index == j && point2seg(pt, segs[k].start, segs[k].end) <= tol) {
                    found = true;
                    return;
                }
        });
        return found;
    };
    auto point_on_2 = [&](const Point& pt, std::size_t j) {
        for (std::size_t k : path_seg_indices[j])
            if (point2seg(pt, segs[k].start, segs[k].end) <= tol) return true;
        return false;
    };
    auto path_on_path = [&](std::size_t i, std::size_t j) {
        const auto& p = paths[i].points;
        std::vector<std::pair<Point, Point>> own;
        for (std::size_t k = 0; k + 1 < p.size(); ++k) own.push_back({p[k], p[k + 1]});
        if (paths[i].closed && p.size() >= 3) own.push_back({p.back(), p.front()});
        for (const auto& [p1, p2] : own) {
            const double l = dist(p1, p2);
            if (l < 1e-12) continue;
            // Samples sit about half a tol apart, with 5 to 100 intervals. With tol 0.1, a length
            // of 2 gives 42, while a length of 10 would give 202 and is held at 100.
            const int m =
                std::min(std::max(static_cast<int>(l / std::max(tol * 0.5, 0.005)) + 2, 5), 100);
            for (int k = 0; k <= m; ++k) {
                const Point s{p1.x + (p2.x - p1.x) * k / m, p1.y + (p2.y - p1.y) * k / m};
                if (!point_on_1(s, j) && !point_on_2(s, j)) return false;
            }
        }
        return true;
    };
    std::vector<bool> removed(n, false);
    for (std::size_t i : order) {
        // Paths without extent go without any comparison, and they count in the result.
        if (paths[i].points.size() < 2 || len[i] < 1e-12) {
            removed[i] = true;
            continue;
        }
        for (std::size_t j : order_long) {
            // A removed path cannot serve as cover; otherwise two copies would remove each other
            // and the line would be lost.
            if (j == i || removed[j] || paths[j].points.size() < 2) continue;
            // Cover may be shorter than i, since i can double back along it, but not much below 30
            // percent: for a length of 10 and tol 0.1, anything under 2.9 is skipped.
            if (len[j] < len[i] * 0.3 - tol) continue;
            if (!overlap_box(box[i], box[j], tol)) continue;
            if (path_on_path(i, j)) {
                removed[i] = true;
                break;
            }
        }
    }
    std::size_t count = 0;
    PathList kept;
    for (std::size_t i = 0; i < n; ++i) {
        if (removed[i])
            ++count;
        else
            kept.push_back(paths[i]);
    }
    paths = kept;
    return count;
}

// Drops tiny open paths unless skip_tiny is set, then removes paths lying on others. Both steps
// use the tolerance of the drawing as it came in, raised to at least 0.05.
void pass4(PathList& paths, bool skip_tiny) {
    if (paths.empty()) return;
    const BboxTol bt = get_bbox_tol(paths);
    const double tol = std::max(bt.tol, 0.05);
    if (!skip_tiny) {
        // The largest of three limits applies: with a size of 1000 and tol 0.1 they are 1, 5 and
        // 0.5, so open paths shorter than 5 go. Closed paths stay however short they are.
        const double tiny = std::max({tol * 10, bt.bbox_size * 0.005, 0.5});
        PathList kept;
        for (const Path& p : paths) {
            if (p.points.size() < 2) continue;
            if (!p.closed && polyline_len(p.points) < tiny) continue;
            kept.push_back(p);
        }
        paths = kept;
    }
    for (int k = 0; k < 20; ++k)
        if (remove_online(paths, tol) == 0) break;
}

}  // namespace dxfclean::reference
