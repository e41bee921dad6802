/*
 * Files the segments of a drawing in a row-by-row grid and answers how many entries lie around a
 * point. The constructor fixes the search radius and the cell size together, lists the cells along
 * each segment, and distributes those entries by row with a counting pass. It then sorts each row
 * by column and writes the offset arrays that the queries read. Queries depend on the same radius_
 * and grid_, so neither may change once the entries are placed.
 */
#include "cleanup/index/segment_index.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "cleanup/index/median.hpp"
#include "cleanup/index/rounding_margin.hpp"
#include "common/error.hpp"
#include "model/bbox.hpp"

namespace dxfclean::cleanup {
namespace {

// Works on a copy, because the constructor still needs lengths in the order of the segments; no
// lengths give 0.
double median_of(const std::vector<double>& lengths) {
    std::vector<double> values = lengths;
    return values.empty() ? 0.0 : upper_median(values);
}

}  // namespace

// Both ends are inclusive, so loops over the range run with <=.
SegmentIndex::Range SegmentIndex::query_range(const Point& pt) const {
    return {grid_.column(pt.x - radius_), grid_.column(pt.x + radius_), grid_.row(pt.y - radius_),
            grid_.row(pt.y + radius_)};
}

// Occupied cells of a row are stored side by side, so two binary searches and one subtraction sum
// a whole row without visiting its cells. A segment filed in several of these cells counts once
// for each.
std::size_t SegmentIndex::crowd(const Point& pt) const {
    const Range r = query_range(pt);
    std::size_t total = 0;
    for (std::size_t y = r.y0; y <= r.y1; ++y) {
        const auto row_begin = cell_column_.begin() + row_start_[y];
        const auto row_end = cell_column_.begin() + row_start_[y + 1];
        const auto lo = std::lower_bound(row_begin, row_end, r.x0);
        const auto hi = std::upper_bound(lo, row_end, r.x1);
        total += cell_start_[static_cast<std::size_t>(hi - cell_column_.begin())] -
                 cell_start_[static_cast<std::size_t>(lo - cell_column_.begin())];
    }
    return total;
}

// lengths must hold a value for every position of segs.
SegmentIndex::SegmentIndex(const std::vector<Segment>& segs, const std::vector<double>& lengths,
                           double tol) {
    const std::size_t n = segs.size();
    if (n >= (std::size_t{1} << 28)) throw Error("too many segments for the segment index");
    // With no segments, row 0 exists but spans no cells, and the single offset keeps the
    // subtraction in crowd valid.
    row_start_.assign(2, 0);
    cell_start_.assign(1, 0);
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
    const double magnitude = dxfclean::magnitude({minx, miny, maxx, maxy});
    // A segment within tol of a point is filed in a cell within this radius of it, whatever the
    // rounding of its distance, of cell borders and of piece ends.
    radius_ = margin::widened(tol, 1e-6) + margin::positions(magnitude + tol);
    const double w = maxx - minx, h = maxy - miny, count = static_cast<double>(n);
    // The last two terms bound the row and column counts and the cells that long segments fill.
    // With 99 segments of length 1 and one of 10000 along x, the median is 1, but 10099 / 400
    // gives cells of about 25.2, so the long one crosses roughly 400 cells, not 10000.
    double cell = std::max(
        {median_of(lengths), 2 * radius_, std::max(w, h) / (4 * count + 16), total / (4 * count)});
    // The negated comparison also catches NaN, besides a zero cell from coinciding points at the
    // origin with tol 0.
    if (!(cell > 0) || !std::isfinite(cell) || !std::isfinite(w) || !std::isfinite(h) ||
        !std::isfinite(radius_)) {
        // Not a drawing any grid can serve: one cell holding everything.
        cell = std::numeric_limits<double>::max();
        radius_ = 0;
        minx = miny = 0;
    }
    grid_ = DenseGrid::over(minx, miny, w, h, cell);
    const double eps = margin::positions(magnitude + std::min(cell, 1e300));
    // The cells of every segment, along its course, piece by piece, each once: worked out once,
    // then counted and placed row by row as (column, position) pairs. Sorting a row by column
    // keeps each cell's positions ascending, since they were placed in ascending order.
    std::vector<std::size_t> cells;
    std::vector<std::uint32_t> cell_segment;
    cells.reserve(n + n / 2);
    cell_segment.reserve(n + n / 2);
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t from = cells.size();
        const std::size_t pieces = grid_.for_each_along(segs[k].a, segs[k].b, lengths[k], eps,
                                                        [&](std::size_t c) { cells.push_back(c); });
        // Neighbouring pieces can report the same cell; only this segment's tail is sorted, so
        // earlier entries stay aligned with cell_segment.
        if (pieces > 1) {
            std::sort(cells.begin() + static_cast<std::ptrdiff_t>(from), cells.end());
            cells.erase(std::unique(cells.begin() + static_cast<std::ptrdiff_t>(from), cells.end()),
                        cells.end());
        }
        cell_segment.resize(cells.size(), static_cast<std::uint32_t>(k));
    }
    // Must precede the 32-bit counters and offsets below, which would wrap.
    if (cells.size() >= std::numeric_limits<std::uint32_t>::max())
        throw Error("too many segment entries for the segment index");
    // Row y is counted in slot y + 1, so the running sum turns counts 2, 0, 3 into starts 0, 2, 2,
    // 5. Placing advances fill, hence the copy in row_entries.
    std::vector<std::uint32_t> fill(grid_.ny + 1, 0);
    for (std::size_t c : cells) ++fill[c / grid_.nx + 1];
    for (std::size_t y = 1; y < fill.size(); ++y) fill[y] += fill[y - 1];
    const std::vector<std::uint32_t> row_entries = fill;
    std::vector<std::uint64_t> placed(cells.size());
    // Column in the high half, segment in the low: with nx = 10, cell 37 goes to row 3 as column
    // 7.
    for (std::size_t e = 0; e < cells.size(); ++e)
        placed[fill[cells[e] / grid_.nx]++] =
            static_cast<std::uint64_t>(cells[e] % grid_.nx) << 32 | cell_segment[e];
    cells = {};
    cell_segment = {};
    row_start_.assign(grid_.ny + 1, 0);
    cell_start_.clear();
    entries_.resize(placed.size());
    for (std::size_t y = 0; y < grid_.ny; ++y) {
        const auto first = placed.begin() + row_entries[y],
                   last = placed.begin() + row_entries[y + 1];
        std::sort(first, last);
        for (auto e = first; e != last; ++e) {
            const auto column = static_cast<std::uint32_t>(*e >> 32);
            // The first entry of a row opens a cell even when the previous row ended in the same
            // column.
            if (e == first || column != cell_column_.back()) {
                cell_column_.push_back(column);
                cell_start_.push_back(static_cast<std::uint32_t>(e - placed.begin()));
            }
            entries_[static_cast<std::size_t>(e - placed.begin())] = static_cast<std::uint32_t>(*e);
        }
        // An empty row repeats the previous offset.
        row_start_[y + 1] = static_cast<std::uint32_t>(cell_column_.size());
    }
    // Closing offset, so the last cell also has an end.
    cell_start_.push_back(static_cast<std::uint32_t>(entries_.size()));
}

}  // namespace dxfclean::cleanup
