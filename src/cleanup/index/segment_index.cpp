#include "cleanup/index/segment_index.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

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

std::size_t SegmentIndex::column(double x) const {
    const double q = std::floor((x - minx_) / cell_);
    if (!(q > 0)) return 0;
    return q >= static_cast<double>(nx_ - 1) ? nx_ - 1 : static_cast<std::size_t>(q);
}

std::size_t SegmentIndex::row(double y) const {
    const double q = std::floor((y - miny_) / cell_);
    if (!(q > 0)) return 0;
    return q >= static_cast<double>(ny_ - 1) ? ny_ - 1 : static_cast<std::size_t>(q);
}

SegmentIndex::Range SegmentIndex::query_range(const Point& pt) const {
    return {column(pt.x - radius_), column(pt.x + radius_), row(pt.y - radius_),
            row(pt.y + radius_)};
}

std::size_t SegmentIndex::crowd(const Point& pt) const {
    const Range r = query_range(pt);
    std::size_t total = 0;
    for (std::size_t y = r.y0; y <= r.y1; ++y)
        total += start_[y * nx_ + r.x1 + 1] - start_[y * nx_ + r.x0];
    return total;
}

SegmentIndex::SegmentIndex(const std::vector<Segment>& segs, const std::vector<double>& lengths,
                           double tol) {
    const std::size_t n = segs.size();
    if (n >= (std::size_t{1} << 28)) throw Error("too many segments for the segment index");
    start_.assign(2, 0);
    if (n == 0) return;
    double maxx = -std::numeric_limits<double>::infinity(), maxy = maxx;
    minx_ = miny_ = std::numeric_limits<double>::infinity();
    double total = 0.0;
    for (std::size_t k = 0; k < n; ++k) {
        const Segment& s = segs[k];
        minx_ = std::min({minx_, s.a.x, s.b.x});
        miny_ = std::min({miny_, s.a.y, s.b.y});
        maxx = std::max({maxx, s.a.x, s.b.x});
        maxy = std::max({maxy, s.a.y, s.b.y});
        total += lengths[k];
    }
    const double magnitude =
        std::max({std::abs(minx_), std::abs(miny_), std::abs(maxx), std::abs(maxy)});
    // Cell borders and piece ends carry rounding; these margins swallow it.
    radius_ = tol * (1 + 1e-6) + 1e-9 * (magnitude + tol);
    const double w = maxx - minx_, h = maxy - miny_, count = static_cast<double>(n);
    cell_ = std::max({median_of(lengths), 2 * radius_, std::sqrt(w * h / (2 * count)),
                      std::max(w, h) / (2 * count), total / (4 * count)});
    if (!(cell_ > 0) || !std::isfinite(cell_) || !std::isfinite(w) || !std::isfinite(h) ||
        !std::isfinite(radius_)) {
        // Not a drawing any grid can serve: one cell holding everything.
        cell_ = std::numeric_limits<double>::max();
        radius_ = 0;
        minx_ = miny_ = 0;
    }
    nx_ = std::isfinite(w) ? static_cast<std::size_t>(std::min(w / cell_, 1e8)) + 1 : 1;
    ny_ = std::isfinite(h) ? static_cast<std::size_t>(std::min(h / cell_, 1e8)) + 1 : 1;
    const double eps = 1e-9 * (magnitude + std::min(cell_, 1e300));
    std::vector<std::size_t> cells;
    // The cells a segment is filed under: along its course, piece by piece.
    auto cells_of = [&](const Segment& s, double len) {
        cells.clear();
        const double pieces_d = std::isfinite(len) ? std::ceil(len / cell_) : 1.0;
        const std::size_t pieces = pieces_d > 1 ? static_cast<std::size_t>(pieces_d) : 1;
        for (std::size_t k = 0; k < pieces; ++k) {
            const double t0 = static_cast<double>(k) / static_cast<double>(pieces);
            const double t1 = static_cast<double>(k + 1) / static_cast<double>(pieces);
            const Point p{s.a.x + (s.b.x - s.a.x) * t0, s.a.y + (s.b.y - s.a.y) * t0};
            const Point q = k + 1 == pieces
                                ? s.b
                                : Point{s.a.x + (s.b.x - s.a.x) * t1, s.a.y + (s.b.y - s.a.y) * t1};
            const std::size_t x0 = column(std::min(p.x, q.x) - eps);
            const std::size_t x1 = column(std::max(p.x, q.x) + eps);
            const std::size_t y0 = row(std::min(p.y, q.y) - eps);
            const std::size_t y1 = row(std::max(p.y, q.y) + eps);
            for (std::size_t y = y0; y <= y1; ++y)
                for (std::size_t x = x0; x <= x1; ++x) cells.push_back(y * nx_ + x);
        }
        if (pieces > 1) {
            std::sort(cells.begin(), cells.end());
            cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
        }
    };
    std::vector<std::uint32_t> fill(nx_ * ny_ + 1, 0);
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
