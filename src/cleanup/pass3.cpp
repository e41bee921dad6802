#include "cleanup/pass3.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "cleanup/cancel.hpp"
#include "cleanup/index/end_cells.hpp"
#include "cleanup/index/points_in_boxes.hpp"
#include "cleanup/trim/end_overlap.hpp"
#include "cleanup/trim/trim_turns.hpp"
#include "model/bbox.hpp"
#include "model/primitives.hpp"

namespace dxfclean::cleanup {
namespace {

// The covered parameter range of a1 -> a2: smallest start and largest end over the reference
// segments that cover part of it.
std::optional<std::pair<double, double>> find_overlap_range(const Point& a1, const Point& a2,
                                                            PointsView b, std::size_t refs,
                                                            double tol) {
    std::optional<std::pair<double, double>> range;
    for (std::size_t k = 0; k < refs; ++k) {
        const auto ov = seg_overlap(a1, a2, b[k], b[k + 1], tol);
        if (!ov) continue;
        if (!range) {
            range = ov;
        } else {
            range->first = std::min(range->first, ov->first);
            range->second = std::max(range->second, ov->second);
        }
    }
    return range;
}

// Path i after one attempt: `from_end` cuts its last points, otherwise its first ones.
std::vector<Point> apply_trim(const std::vector<Point>& pts, const EndOverlap& r, bool from_end) {
    const std::size_t drop = r.count + (r.cut ? 1 : 0);
    if (drop >= pts.size()) return {};
    std::vector<Point> out;
    out.reserve(pts.size() - drop + 1);
    if (from_end) {
        out.assign(pts.begin(), pts.end() - static_cast<std::ptrdiff_t>(drop));
        if (r.cut) out.push_back(*r.cut);
    } else {
        if (r.cut) out.push_back(*r.cut);
        out.insert(out.end(), pts.begin() + static_cast<std::ptrdiff_t>(drop), pts.end());
    }
    return out;
}

// A closed path is never trimmed, and trims an open path only as its hash candidate: one of its
// end points then lies in the nine cells around an end point of the open path. Trimming moves an
// end only along the path's own course, so within its box, and the nine cells around a point of
// the box lie within two cells of it. A closed path with neither end point that near the box of
// an open path therefore never takes part, and is left out of the hash and the segment grid: a
// sheet of many closed outlines and a few strokes costs what the strokes need. Nothing, when
// every path takes part.
std::optional<std::vector<char>> paths_taking_part(const PathList& paths, double cell_size) {
    std::vector<Extents> open_boxes;
    std::vector<Point> ends;
    std::vector<std::size_t> owner;
    double magnitude = 0;
    for (std::size_t j = 0; j < paths.size(); ++j) {
        const auto& pts = paths[j].points;
        if (pts.size() < 2) continue;
        if (!paths[j].closed) {
            open_boxes.push_back(points_box(pts));
            magnitude = std::max(magnitude, dxfclean::magnitude(open_boxes.back()));
            continue;
        }
        for (const Point& p : {pts.front(), pts.back()}) {
            ends.push_back(p);
            owner.push_back(j);
            magnitude = std::max({magnitude, std::abs(p.x), std::abs(p.y)});
        }
    }
    if (ends.empty()) return std::nullopt;
    // Two cells, and the rounding of cut points and cell borders many times over.
    const double margin = 2 * cell_size * (1 + 1e-9) + magnitude * 1e-12;
    const std::vector<char> near = points_in_boxes(ends, open_boxes, margin);
    std::vector<char> part(paths.size(), 1);
    for (std::size_t k = 0; k < ends.size(); ++k) part[owner[k]] = 0;
    bool left_out = false;
    for (std::size_t k = 0; k < ends.size(); ++k)
        if (near[k]) part[owner[k]] = 1;
    for (std::size_t k = 0; k < ends.size(); ++k) left_out = left_out || !part[owner[k]];
    if (!left_out) return std::nullopt;
    return part;
}

}  // namespace

EndOverlap check_end_overlap(PointsView a, PointsView b, std::size_t max_a, std::size_t max_b,
                             double tol) {
    const std::size_t na = a.size(), nb = b.size();
    if (na < 2 || nb < 2) return {};
    const std::size_t refs = std::min(max_b, nb - 1);
    EndOverlap result;
    const std::size_t scan = std::min(max_a, na - 1);
    for (std::size_t ka = 1; ka <= scan; ++ka) {
        const Point a1 = a[na - 1 - ka], a2 = a[na - ka];
        if (std::hypot(a2.x - a1.x, a2.y - a1.y) < 1e-12) continue;
        const auto range = find_overlap_range(a1, a2, b, refs, tol);
        if (!range || range->second < 0.999999) break;
        if (range->first <= 1e-6) {
            result.count = ka;
            continue;
        }
        const Point c = seg_point(a1, a2, range->first);
        if (std::hypot(c.x - a2.x, c.y - a2.y) <= tol) break;
        if (std::hypot(c.x - a1.x, c.y - a1.y) <= tol) {
            result.count = ka;
            break;
        }
        result.cut = c;
        return result;
    }
    return result;
}

EndOverlap check_end_overlap(const std::vector<Point>& pts_a, const std::vector<Point>& pts_b,
                             std::size_t max_a, std::size_t max_b, double tol) {
    return check_end_overlap(PointsView{&pts_a, false}, PointsView{&pts_b, false}, max_a, max_b,
                             tol);
}

int trim_overlap(PathList& paths, std::size_t idx_a, std::size_t idx_b, double tol,
                 unsigned attempts) {
    const std::vector<Point>& pa = paths[idx_a].points;
    const std::vector<Point>& pb = paths[idx_b].points;
    const std::size_t na = pa.size(), nb = pb.size();
    if (na < 2 || nb < 2) return 0;
    const std::size_t max_a = std::min<std::size_t>(na - 1, 50);
    const std::size_t max_b = std::min<std::size_t>(nb - 1, 10);
    for (int attempt = 0; attempt < 4; ++attempt) {
        if (!(attempts >> attempt & 1u)) continue;
        const bool from_end = attempt < 2;
        const PointsView a{&pa, !from_end};
        const PointsView b{&pb, attempt % 2 == 1};
        const EndOverlap r = check_end_overlap(a, b, max_a, max_b, tol);
        if (r.count == 0 && !r.cut) continue;
        std::vector<Point> trimmed = apply_trim(pa, r, from_end);
        if (trimmed.size() < 2) continue;
        const std::size_t removed = na - trimmed.size();
        paths[idx_a].points = std::move(trimmed);
        return static_cast<int>(std::max<std::size_t>(removed, 1));
    }
    return 0;
}

TrimCounts pass3(PathList& paths, std::optional<double> tolerance) {
    if (paths.empty()) return {};
    const double tol = get_bbox_tol(paths, tolerance).tol;
    const double cell_size = std::max(tol * 100, 5.0);
    // Only open paths are trimmed: without one, no iteration trims anything, and the indexes
    // over every segment (most of the pass on a drawing of many closed outlines) are not built.
    // The end points are still placed, as the first iteration's hash places them, so that a
    // drawing too large for the grid fails here as it always has.
    if (std::none_of(paths.begin(), paths.end(),
                     [](const Path& p) { return !p.closed && p.points.size() >= 2; })) {
        for (const Path& p : paths)
            if (has_end_cells(p.points)) end_cells(p.points.front(), p.points.back(), cell_size);
        return {};
    }
    const std::optional<std::vector<char>> part = paths_taking_part(paths, cell_size);
    TrimTurns turns(paths, tol, cell_size, part ? &*part : nullptr);
    for (int iteration = 0; iteration < 10; ++iteration) {
        turns.begin_iteration();
        long long total = 0;
        for (std::size_t i = 0; i < paths.size(); ++i) {
            if (i % 1024 == 0) cancel_point();
            if (paths[i].points.size() >= 2 && !paths[i].closed && turns.needs_turn(i))
                total += turns.run(i);
        }
        if (total == 0) break;
    }
    return turns.counts();
}

}  // namespace dxfclean::cleanup
