#include "cleanup/index/duplicate_index.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "cleanup/index/rounding_margin.hpp"
#include "cleanup/pass2.hpp"
#include "model/bbox.hpp"

namespace dxfclean::cleanup {
namespace {

// Cells are a little wider than the gates, so that rounding can never put two points within a
// gate more than one cell apart (1% more: a choice of cell size far past the rounding).
double cell_for(double gate) {
    return margin::widened(gate, 0.01);
}
// Below this many entries the end grid is taken without looking at the other one.
constexpr std::size_t few = 16;

}  // namespace

PathPointGrid::PathPointGrid(const std::vector<Point>& points,
                             const std::vector<std::uint32_t>& ids, double min_cell,
                             std::size_t path_count) {
    if (points.empty() || !(min_cell > 0) ||
        path_count >= std::numeric_limits<std::uint32_t>::max())
        return;
    for (const Point& p : points)
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
    const Extents box = points_box(points);
    const double w = box.maxx - box.minx, h = box.maxy - box.miny;
    if (!std::isfinite(w) || !std::isfinite(h)) return;
    frame_ = DenseGrid::over(box.minx, box.miny, w, h, min_cell);
    if (points.size() >= SparseCells::none) return;
    std::vector<std::uint32_t> cell_of(points.size());
    std::vector<std::uint32_t> fill;
    for (std::size_t k = 0; k < points.size(); ++k) {
        cell_of[k] = cells_.add(frame_.cell_of(points[k]));
        if (cell_of[k] == fill.size()) fill.push_back(0);
        ++fill[cell_of[k]];
    }
    begin_.resize(fill.size());
    std::uint32_t at = 0;
    for (std::size_t c = 0; c < fill.size(); ++c) {
        begin_[c] = at;
        at += fill[c];
        fill[c] = begin_[c];
    }
    ids_.resize(points.size());
    for (std::size_t k = 0; k < points.size(); ++k) {
        std::uint32_t& write = fill[cell_of[k]];
        // Both points of one path may share a cell: keep it once.
        if (write > begin_[cell_of[k]] && ids_[write - 1] == ids[k]) continue;
        ids_[write++] = ids[k];
    }
    end_ = std::move(fill);
    enabled_ = true;
}

PathPointGrid::Around PathPointGrid::around(const Point& pt) const {
    Around found;
    frame_.for_each_around(pt, [&](std::size_t cell) {
        const std::uint32_t c = cells_.find(cell);
        if (c != SparseCells::none) found.cells[found.count++] = c;
    });
    return found;
}

std::size_t PathPointGrid::crowd(const Around& around) const {
    std::size_t total = 0;
    for (std::size_t k = 0; k < around.count; ++k)
        total += end_[around.cells[k]] - begin_[around.cells[k]];
    return total;
}

void PathPointGrid::collect(const Around& around, std::size_t i, const std::vector<char>& marked,
                            std::vector<std::size_t>& out) {
    for (std::size_t k = 0; k < around.count; ++k) {
        const std::uint32_t c = around.cells[k];
        // Paths up to i are never asked about again, and marked paths never come back.
        std::uint32_t read = begin_[c];
        while (read < end_[c] && ids_[read] <= i) ++read;
        begin_[c] = read;
        std::uint32_t write = read;
        for (; read < end_[c]; ++read) {
            const std::uint32_t j = ids_[read];
            if (marked[j]) continue;
            ids_[write++] = j;
            out.push_back(j);
        }
        end_[c] = write;
    }
}

DuplicateIndex::DuplicateIndex(const PathList& paths, const std::vector<PathSummary>& sums,
                               double tol)
    : count_(paths.size()),
      tol_(tol),
      gate_(paths.size()),
      by_centroid_({}, {}, 0, 0),
      by_end_({}, {}, 0, 0),
      by_middle_({}, {}, 0, 0) {
    if (!(tol > 0 && std::isfinite(tol))) return;
    std::vector<Point> centroids, ends, middles;
    std::vector<std::uint32_t> centroid_ids, end_ids;
    for (std::size_t i = 0; i < count_; ++i) {
        if (paths[i].points.empty()) continue;
        const PathSummary& s = sums[i];
        if (!std::isfinite(s.length)) return;
        gate_[i].centroid = {s.cx, s.cy};
        centroids.push_back(gate_[i].centroid);
        centroid_ids.push_back(static_cast<std::uint32_t>(i));
        // The samples the first comparison of a pair looks at: t = 0 against t = 0 or t = 1.
        gate_[i].first = sample_at(paths[i].points, s.cum, s.length, 0.0);
        gate_[i].last = sample_at(paths[i].points, s.cum, s.length, 1.0);
        gate_[i].middle = sample_at(paths[i].points, s.cum, s.length, 0.5);
        middles.push_back(gate_[i].middle);
        gate_[i].length = s.length;
        ends.push_back(gate_[i].first);
        ends.push_back(gate_[i].last);
        end_ids.push_back(static_cast<std::uint32_t>(i));
        end_ids.push_back(static_cast<std::uint32_t>(i));
    }
    by_centroid_ = PathPointGrid(centroids, centroid_ids, cell_for(20 * tol), count_);
    by_end_ = PathPointGrid(ends, end_ids, cell_for(tol), count_);
    by_middle_ = PathPointGrid(middles, centroid_ids, cell_for(tol), count_);
    gates_ready_ = true;
}

bool DuplicateIndex::may_match(std::size_t i, std::size_t j) const {
    if (!gates_ready_) return true;
    // The same comparisons as paths_match and three of its samples (t = 0, 1/2 and 1, in either
    // direction), in the same arithmetic.
    const Gate& a = gate_[i];
    const Gate& b = gate_[j];
    if (std::hypot(a.centroid.x - b.centroid.x, a.centroid.y - b.centroid.y) > 20 * tol_)
        return false;
    if (std::abs(a.length - b.length) > 10 * tol_) return false;
    auto apart = [&](const Point& p, const Point& q) {
        return std::max(0.0, std::hypot(p.x - q.x, p.y - q.y)) > tol_;
    };
    if (apart(a.middle, b.middle)) return false;
    const bool same_way = !apart(a.first, b.first) && !apart(a.last, b.last);
    return same_way || (!apart(a.first, b.last) && !apart(a.last, b.first));
}

void DuplicateIndex::candidates(std::size_t i, const std::vector<char>& marked,
                                std::vector<std::size_t>& out) {
    out.clear();
    struct Choice {
        PathPointGrid* grid;
        PathPointGrid::Around around;
        std::size_t crowd;
    };
    Choice best{nullptr, {}, 0};
    auto consider = [&](PathPointGrid& grid, const Point& at) {
        if (!grid.enabled() || (best.grid && best.crowd <= few)) return;
        const PathPointGrid::Around around = grid.around(at);
        const std::size_t crowd = grid.crowd(around);
        if (!best.grid || crowd < best.crowd) best = {&grid, around, crowd};
    };
    const Gate& g = gate_[i];
    consider(by_middle_, g.middle);
    consider(by_end_, g.first);
    consider(by_centroid_, g.centroid);
    if (!best.grid) {
        for (std::size_t j = i + 1; j < count_; ++j)
            if (!marked[j]) out.push_back(j);
        return;
    }
    best.grid->collect(best.around, i, marked, out);
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

}  // namespace dxfclean::cleanup
