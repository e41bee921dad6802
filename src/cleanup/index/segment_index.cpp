#include "cleanup/index/segment_index.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "cleanup/index/rounding_margin.hpp"
#include "common/error.hpp"

namespace dxfclean::cleanup {
namespace {

double median_of(const std::vector<double>& lengths) {
    std::vector<double> values = lengths;
    if (values.empty()) return 0.0;
    const auto mid = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), mid, values.end());
    return *mid;
}

}  // namespace

SegmentIndex::Range SegmentIndex::query_range(const Point& pt) const {
    return {grid_.column(pt.x - radius_), grid_.column(pt.x + radius_), grid_.row(pt.y - radius_),
            grid_.row(pt.y + radius_)};
}

std::size_t SegmentIndex::crowd(const Point& pt) const {
    const Range r = query_range(pt);
    std::size_t total = 0;
    for (std::size_t y = r.y0; y <= r.y1; ++y)
        total += start_[y * grid_.nx + r.x1 + 1] - start_[y * grid_.nx + r.x0];
    return total;
}

SegmentIndex::SegmentIndex(const std::vector<Segment>& segs, const std::vector<double>& lengths,
                           double tol) {
    const std::size_t n = segs.size();
    if (n >= (std::size_t{1} << 28)) throw Error("too many segments for the segment index");
    start_.assign(2, 0);
    if (n == 0) return;
    double minx = std::numeric_limits<double>::infinity(), miny = minx;
    double maxx = -minx, maxy = -minx;
    double total = 0.0;
    for (std::size_t k = 0; k < n; ++k) {
        const Segment& s = segs[k];
        minx = std::min({minx, s.a.x, s.b.x});
        miny = std::min({miny, s.a.y, s.b.y});
        maxx = std::max({maxx, s.a.x, s.b.x});
        maxy = std::max({maxy, s.a.y, s.b.y});
        total += lengths[k];
    }
    const double magnitude =
        std::max({std::abs(minx), std::abs(miny), std::abs(maxx), std::abs(maxy)});
    // A segment within tol of a point is filed in a cell within this radius of it, whatever the
    // rounding of its distance, of cell borders and of piece ends.
    radius_ = margin::widened(tol, 1e-6) + margin::positions(magnitude + tol);
    const double w = maxx - minx, h = maxy - miny, count = static_cast<double>(n);
    double cell = std::max({median_of(lengths), 2 * radius_, std::sqrt(w * h / (2 * count)),
                            std::max(w, h) / (2 * count), total / (4 * count)});
    if (!(cell > 0) || !std::isfinite(cell) || !std::isfinite(w) || !std::isfinite(h) ||
        !std::isfinite(radius_)) {
        // Not a drawing any grid can serve: one cell holding everything.
        cell = std::numeric_limits<double>::max();
        radius_ = 0;
        minx = miny = 0;
    }
    grid_ = DenseGrid::over(minx, miny, w, h, cell);
    const double eps = margin::positions(magnitude + std::min(cell, 1e300));
    std::vector<std::size_t> cells;
    // The cells a segment is filed under: along its course, piece by piece, each once.
    auto cells_of = [&](const Segment& s, double len) {
        cells.clear();
        const std::size_t pieces =
            grid_.for_each_along(s.a, s.b, len, eps, [&](std::size_t c) { cells.push_back(c); });
        if (pieces > 1) {
            std::sort(cells.begin(), cells.end());
            cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
        }
    };
    std::vector<std::uint32_t> fill(grid_.cells() + 1, 0);
    for (std::size_t k = 0; k < n; ++k) {
        cells_of(segs[k], lengths[k]);
        for (std::size_t c : cells) ++fill[c + 1];
    }
    for (std::size_t c = 1; c < fill.size(); ++c) {
        if (fill[c] > std::numeric_limits<std::uint32_t>::max() - fill[c - 1])
            throw Error("too many segment entries for the segment index");
        fill[c] += fill[c - 1];
    }
    start_ = fill;
    entries_.resize(fill.back());
    for (std::size_t k = 0; k < n; ++k) {
        cells_of(segs[k], lengths[k]);
        for (std::size_t c : cells) entries_[fill[c]++] = static_cast<std::uint32_t>(k);
    }
}

}  // namespace dxfclean::cleanup
