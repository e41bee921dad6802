/*
 * Marks the boxes that come within the margin of no other present box. Ordinary boxes are filed in
 * a uniform grid by counting, summing and filling, then compared only with boxes in the same cell;
 * those covering many cells are kept apart and compared directly at the end. A box starts out as
 * alone when it is filed and later steps can only clear the mark, so a zero may also mean that the
 * box was not examined closely.
 */
#include "cleanup/index/lone_boxes.hpp"

#include <cmath>
#include <cstdint>
#include <limits>

#include "cleanup/index/dense_grid.hpp"

namespace dxfclean::cleanup {
namespace {

// Boxes filed in more cells than this are tested against every lone candidate instead.
constexpr std::size_t wide_box_cells = 64;
constexpr std::size_t most_wide_boxes = 64;
// Cells holding more boxes than this make all of them not alone, untested.
constexpr std::uint32_t crowded_cell = 32;

// The margin is the gap allowed between the two boxes, and a gap equal to it still counts as
// meeting: x ranges 0..1 and 3..4 meet at margin 2 but not at 1.5.
bool meet(const Extents& a, const Extents& b, double m) {
    return !(a.maxx + m < b.minx || b.maxx + m < a.minx || a.maxy + m < b.miny ||
             b.maxy + m < a.miny);
}

}  // namespace

std::vector<char> lone_boxes(const std::vector<Extents>& boxes, const std::vector<char>& present,
                             double margin) {
    const std::size_t n = boxes.size();
    std::vector<char> alone(n, 0);
    // Written as a negation so that a NaN margin is refused as well.
    if (!(margin >= 0) || n >= std::numeric_limits<std::uint32_t>::max()) return alone;
    const double inf = std::numeric_limits<double>::infinity();
    double minx = inf, miny = inf, maxx = -inf, maxy = -inf;
    std::size_t count = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (!present[i]) continue;
        const Extents& b = boxes[i];
        if (!(std::isfinite(b.minx) && std::isfinite(b.miny) && std::isfinite(b.maxx) &&
              std::isfinite(b.maxy)))
            return alone;
        minx = std::min(minx, b.minx), miny = std::min(miny, b.miny);
        // The upper bounds include the margin because boxes are filed that far, and the grid has
        // to cover the whole filing range.
        maxx = std::max(maxx, b.maxx + margin), maxy = std::max(maxy, b.maxy + margin);
        ++count;
    }
    if (count == 0) return alone;
    // For 100 boxes over 1000 x 0.1 the square root gives 1 but the long side gives 10, so the
    // cell is 10. The tiny floor keeps the size above zero when all boxes lie on one point.
    const double w = maxx - minx, h = maxy - miny, c = static_cast<double>(count);
    // About one cell per box, and never more than 3 per box however flat the drawing.
    const double cell = std::max({std::sqrt(w * h / c), std::max(w, h) / c, 1e-300});
    if (!std::isfinite(w) || !std::isfinite(h) || !std::isfinite(cell)) return alone;
    const DenseGrid grid = DenseGrid::over(minx, miny, w, h, cell);
    // A box is filed under every cell of [minx, maxx + margin] x [miny, maxy + margin]: two boxes
    // that meet share the point where those ranges meet, hence its cell.
    struct Range {
        std::size_t c0, c1, r0, r1;
    };
    auto range = [&](const Extents& b) {
        return Range{grid.column(b.minx), grid.column(b.maxx + margin), grid.row(b.miny),
                     grid.row(b.maxy + margin)};
    };
    // Counts go one place beyond their cell, so that the running sum turns them into start
    // offsets: counts 2, 0, 3 become 0, 2, 2, 5.
    std::vector<std::uint32_t> start(grid.cells() + 1, 0);
    std::vector<std::uint32_t> wide;
    std::size_t entries = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (!present[i]) continue;
        const Range r = range(boxes[i]);
        const std::size_t cells = (r.c1 - r.c0 + 1) * (r.r1 - r.r0 + 1);
        if (cells > wide_box_cells) {
            if (wide.size() == most_wide_boxes) return alone;
            wide.push_back(static_cast<std::uint32_t>(i));
            continue;
        }
        alone[i] = 1;
        entries += cells;
        for (std::size_t y = r.r0; y <= r.r1; ++y)
            for (std::size_t x = r.c0; x <= r.c1; ++x) ++start[y * grid.nx + x + 1];
    }
    if (entries >= std::numeric_limits<std::uint32_t>::max()) return std::vector<char>(n, 0);
    for (std::size_t k = 1; k < start.size(); ++k) start[k] += start[k - 1];
    std::vector<std::uint32_t> filed(entries);
    {
        // A moving write position per cell; start itself must stay intact for the comparisons
        // below.
        std::vector<std::uint32_t> fill(start.begin(), start.end() - 1);
        for (std::size_t i = 0; i < n; ++i) {
            // No mark has been cleared yet, so this picks exactly the boxes counted above, and
            // filed is filled completely.
            if (!alone[i]) continue;
            const Range r = range(boxes[i]);
            for (std::size_t y = r.r0; y <= r.r1; ++y)
                for (std::size_t x = r.c0; x <= r.c1; ++x)
                    filed[fill[y * grid.nx + x]++] = static_cast<std::uint32_t>(i);
        }
    }
    for (std::size_t cell_index = 0; cell_index + 1 < start.size(); ++cell_index) {
        const std::uint32_t first = start[cell_index], last = start[cell_index + 1];
        if (last - first < 2) continue;
        // Bounds the pair tests: 33 boxes in one cell would already need 528.
        if (last - first > crowded_cell) {
            for (std::uint32_t e = first; e < last; ++e) alone[filed[e]] = 0;
            continue;
        }
        // Boxes already marked as not alone are still compared, since they can rule out others.
        for (std::uint32_t e = first; e < last; ++e)
            for (std::uint32_t f = e + 1; f < last; ++f)
                if (meet(boxes[filed[e]], boxes[filed[f]], margin))
                    alone[filed[e]] = alone[filed[f]] = 0;
    }
    // Wide boxes are absent from the grid and were never marked alone, so they only serve here to
    // rule out the filed ones.
    for (std::size_t i = 0; i < n; ++i)
        if (alone[i])
            for (std::uint32_t j : wide)
                if (meet(boxes[i], boxes[j], margin)) {
                    alone[i] = 0;
                    break;
                }
    return alone;
}

}  // namespace dxfclean::cleanup
