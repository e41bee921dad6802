#include "cleanup/index/duplicate_index.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "cleanup/pass2.hpp"

namespace dxfclean::cleanup {
namespace {

// Cells are a little wider than the gates, so that rounding can never put two points within a
// gate more than one cell apart.
constexpr double widen = 1.01;
// Below this many entries the end grid is taken without looking at the other one.
constexpr std::size_t few = 16;

}  // namespace

PathPointGrid::PathPointGrid(const std::vector<Point>& points,
                             const std::vector<std::uint32_t>& ids, double min_cell,
                             std::size_t path_count) {
    if (points.empty() || !(min_cell > 0) ||
        path_count >= std::numeric_limits<std::uint32_t>::max())
        return;
    double minx = std::numeric_limits<double>::infinity(), miny = minx;
    double maxx = -minx, maxy = -minx;
    for (const Point& p : points) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
        minx = std::min(minx, p.x);
        miny = std::min(miny, p.y);
        maxx = std::max(maxx, p.x);
        maxy = std::max(maxy, p.y);
    }
    const double n = static_cast<double>(points.size()), w = maxx - minx, h = maxy - miny;
    // Never more cells than about twice the points.
    const double cell = std::max({min_cell, std::sqrt(w * h / (2 * n)), std::max(w, h) / (2 * n)});
    if (!std::isfinite(cell) || !std::isfinite(w) || !std::isfinite(h)) return;
    grid_ = DenseGrid::over(minx, miny, w, h, cell);
    std::vector<std::uint32_t> fill(grid_.cells() + 1, 0);
    std::vector<std::size_t> cell_of(points.size());
    for (std::size_t k = 0; k < points.size(); ++k) {
        cell_of[k] = grid_.cell_of(points[k]);
        ++fill[cell_of[k] + 1];
    }
    for (std::size_t c = 1; c < fill.size(); ++c) fill[c] += fill[c - 1];
    begin_.assign(fill.begin(), fill.end() - 1);
    ids_.resize(points.size());
    for (std::size_t k = 0; k < points.size(); ++k) {
        std::uint32_t& at = fill[cell_of[k]];
        // Both points of one path may share a cell: keep it once.
        if (at > begin_[cell_of[k]] && ids_[at - 1] == ids[k]) continue;
        ids_[at++] = ids[k];
    }
    end_.assign(fill.begin(), fill.end() - 1);
    enabled_ = true;
}

std::size_t PathPointGrid::crowd(const Point& pt) const {
    std::size_t total = 0;
    grid_.for_each_around(pt, [&](std::size_t c) { total += end_[c] - begin_[c]; });
    return total;
}

void PathPointGrid::collect(const Point& pt, std::size_t i, const std::vector<char>& marked,
                            std::vector<std::size_t>& out) {
    grid_.for_each_around(pt, [&](std::size_t c) {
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
    });
}

DuplicateIndex::DuplicateIndex(const PathList& paths, const std::vector<PathSummary>& sums,
                               double tol)
    : count_(paths.size()),
      centroid_(paths.size()),
      first_(paths.size()),
      by_centroid_({}, {}, 0, 0),
      by_end_({}, {}, 0, 0) {
    if (!(tol > 0 && std::isfinite(tol))) return;
    std::vector<Point> centroids, ends;
    std::vector<std::uint32_t> centroid_ids, end_ids;
    for (std::size_t i = 0; i < count_; ++i) {
        if (paths[i].points.empty()) continue;
        const PathSummary& s = sums[i];
        if (!std::isfinite(s.length)) return;
        centroid_[i] = {s.cx, s.cy};
        centroids.push_back(centroid_[i]);
        centroid_ids.push_back(static_cast<std::uint32_t>(i));
        // The samples the first comparison of a pair looks at: t = 0 against t = 0 or t = 1.
        first_[i] = sample_at(paths[i].points, s.cum, s.length, 0.0);
        ends.push_back(first_[i]);
        ends.push_back(sample_at(paths[i].points, s.cum, s.length, 1.0));
        end_ids.push_back(static_cast<std::uint32_t>(i));
        end_ids.push_back(static_cast<std::uint32_t>(i));
    }
    by_centroid_ = PathPointGrid(centroids, centroid_ids, 20 * tol * widen, count_);
    by_end_ = PathPointGrid(ends, end_ids, tol * widen, count_);
}

void DuplicateIndex::candidates(std::size_t i, const std::vector<char>& marked,
                                std::vector<std::size_t>& out) {
    out.clear();
    const bool by_end = by_end_.enabled(), by_centroid = by_centroid_.enabled();
    if (!by_end && !by_centroid) {
        for (std::size_t j = i + 1; j < count_; ++j)
            if (!marked[j]) out.push_back(j);
        return;
    }
    bool use_end = by_end;
    if (by_end && by_centroid) {
        const std::size_t end_crowd = by_end_.crowd(first_[i]);
        use_end = end_crowd <= few || end_crowd < by_centroid_.crowd(centroid_[i]);
    }
    if (use_end)
        by_end_.collect(first_[i], i, marked, out);
    else
        by_centroid_.collect(centroid_[i], i, marked, out);
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

}  // namespace dxfclean::cleanup
