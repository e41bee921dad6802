#include "cleanup/index/duplicate_index.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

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
// Up to this many entries around a path, its neighbourhood is taken without looking further.
constexpr std::size_t few = 16;

// The frame of a grid of these points, or nothing when no grid can file them.
std::optional<DenseGrid> point_frame(const std::vector<Point>& points, double min_cell,
                                     std::size_t path_count) {
    if (points.empty() || !(min_cell > 0) ||
        path_count >= std::numeric_limits<std::uint32_t>::max())
        return std::nullopt;
    for (const Point& p : points)
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return std::nullopt;
    const Extents box = points_box(points);
    const double w = box.maxx - box.minx, h = box.maxy - box.miny;
    if (!std::isfinite(w) || !std::isfinite(h)) return std::nullopt;
    return DenseGrid::over(box.minx, box.miny, w, h, min_cell);
}

}  // namespace

PathPointGrid::PathPointGrid(const std::vector<Point>& points,
                             const std::vector<std::uint32_t>& ids, double min_cell,
                             std::size_t path_count) {
    const std::optional<DenseGrid> frame = point_frame(points, min_cell, path_count);
    if (!frame) return;
    frame_ = *frame;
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
      by_middle_({}, {}, 0, 0),
      listed_(paths.size(), 0) {
    if (!(tol > 0 && std::isfinite(tol))) return;
    std::vector<Point> centroids, ends, middles;
    std::vector<std::uint32_t> path_ids, end_ids;
    for (std::size_t i = 0; i < count_; ++i) {
        if (paths[i].points.empty()) continue;
        const PathSummary& s = sums[i];
        if (!std::isfinite(s.length)) return;
        gate_[i].centroid = {s.cx, s.cy};
        centroids.push_back(gate_[i].centroid);
        path_ids.push_back(static_cast<std::uint32_t>(i));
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
    gates_ready_ = true;
    if (list_quiet_paths(middles, path_ids) == path_ids.size()) return;
    by_middle_ = PathPointGrid(middles, path_ids, cell_for(tol), count_);
    by_centroid_ = PathPointGrid(centroids, path_ids, cell_for(20 * tol), count_);
    by_end_ = PathPointGrid(ends, end_ids, cell_for(tol), count_);
}

std::size_t DuplicateIndex::list_quiet_paths(const std::vector<Point>& middles,
                                             const std::vector<std::uint32_t>& ids) {
    // The middles sorted by their cell in the frame the middle grid would use: the 3 x 3 cells
    // around a middle are three runs of this order, one per row, and as the paths are taken in
    // this order each run only moves forward. No table is looked up at all.
    const std::optional<DenseGrid> frame = point_frame(middles, cell_for(tol_), count_);
    if (!frame) return 0;
    struct Place {
        std::size_t cell;
        std::uint32_t path;
        bool operator<(const Place& o) const {
            return cell < o.cell || (cell == o.cell && path < o.path);
        }
    };
    std::vector<Place> order(middles.size());
    for (std::size_t k = 0; k < middles.size(); ++k) order[k] = {frame->cell_of(middles[k]), ids[k]};
    std::sort(order.begin(), order.end());
    const std::size_t nx = frame->nx, ny = frame->ny;
    std::size_t run_begin[3] = {0, 0, 0}, run_end[3] = {0, 0, 0};
    std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs;
    std::size_t listed = 0;
    for (const Place& q : order) {
        const std::size_t x = q.cell % nx, y = q.cell / nx;
        std::size_t crowd = 0;
        for (std::size_t r = 0; r < 3; ++r) {
            std::size_t& a = run_begin[r];
            std::size_t& b = run_end[r];
            if ((r == 0 && y == 0) || (r == 2 && y + 1 >= ny)) {
                a = b = std::max(a, b);  // no such row: an empty run
                continue;
            }
            const std::size_t row = y + r - 1;
            const std::size_t first = row * nx + (x == 0 ? 0 : x - 1);
            const std::size_t last = row * nx + std::min(x + 1, nx - 1);
            while (a < order.size() && order[a].cell < first) ++a;
            b = std::max(a, b);
            while (b < order.size() && order[b].cell <= last) ++b;
            crowd += b - a;
        }
        if (crowd > few) continue;
        const std::uint32_t i = q.path;
        listed_[i] = 1;
        ++listed;
        for (std::size_t r = 0; r < 3; ++r)
            for (std::size_t e = run_begin[r]; e < run_end[r]; ++e) {
                const std::uint32_t j = order[e].path;
                if (j > i && may_match(i, j)) pairs.emplace_back(i, j);
            }
    }
    std::sort(pairs.begin(), pairs.end());
    list_begin_.assign(count_ + 1, 0);
    for (const auto& [i, j] : pairs) ++list_begin_[i + 1];
    for (std::size_t i = 0; i < count_; ++i) list_begin_[i + 1] += list_begin_[i];
    list_.reserve(pairs.size());
    for (const auto& [i, j] : pairs) list_.push_back(j);
    return listed;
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
    if (listed_[i]) {
        for (std::uint32_t k = list_begin_[i]; k < list_begin_[i + 1]; ++k)
            if (!marked[list_[k]]) out.push_back(list_[k]);
        return;
    }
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
