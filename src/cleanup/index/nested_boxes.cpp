/*
 * Decides for each present index whether its inner box lies within another index's outer box
 * widened by margin, or its own widened outer box holds another's inner box. Outer boxes are filed
 * in a grid by counting, summing and filling, and each inner box is then looked up in the one cell
 * of its lower left corner. Outer boxes spanning many cells go to a separate list. Where testing
 * would cost too much or the input does not suit the grid, the answer is 1, so 1 can also mean
 * untested, while 0 means that no nesting was found.
 */
#include "cleanup/index/nested_boxes.hpp"

#include <cmath>
#include <cstdint>
#include <limits>

#include "cleanup/index/dense_grid.hpp"

namespace dxfclean::cleanup {
namespace {

// Boxes filed in more cells than this are tried by every inner box instead.
constexpr std::size_t wide_box_cells = 64;
constexpr std::size_t most_wide_boxes = 64;
// A cell holding more boxes than this makes them, and the inner boxes looking there, nested.
constexpr std::uint32_t crowded_cell = 64;

bool finite(const Extents& b) {
    return std::isfinite(b.minx) && std::isfinite(b.miny) && std::isfinite(b.maxx) &&
           std::isfinite(b.maxy);
}

}  // namespace

std::vector<char> nested_boxes(const std::vector<Extents>& inner, const std::vector<Extents>& outer,
                               const std::vector<char>& present, double margin) {
    const std::size_t n = outer.size();
    // Starting at all ones makes every early return below answer nested for all boxes, absent ones
    // included.
    std::vector<char> nested(n, 1);
    // Written as a negation so that a NaN margin is turned away too; the count must fit the 32-bit
    // indices stored in the cells.
    if (!(margin >= 0) || n >= std::numeric_limits<std::uint32_t>::max()) return nested;
    // The outer boxes widened, once, so that filing and testing compare the same numbers.
    std::vector<Extents> wide_outer(n);
    const double inf = std::numeric_limits<double>::infinity();
    double minx = inf, miny = inf, maxx = -inf, maxy = -inf;
    std::size_t count = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (!present[i]) continue;
        if (!finite(inner[i]) || !finite(outer[i])) return nested;
        const Extents& o = outer[i];
        wide_outer[i] = {o.minx - margin, o.miny - margin, o.maxx + margin, o.maxy + margin};
        minx = std::min(minx, wide_outer[i].minx), miny = std::min(miny, wide_outer[i].miny);
        maxx = std::max(maxx, wide_outer[i].maxx), maxy = std::max(maxy, wide_outer[i].maxy);
        ++count;
    }
    if (count == 0) return nested;
    const double w = maxx - minx, h = maxy - miny, c = static_cast<double>(count);
    // About one cell per box, and never more than 3 per box however flat the drawing.
    const double cell = std::max({std::sqrt(w * h / c), std::max(w, h) / c, 1e-300});
    if (!std::isfinite(w) || !std::isfinite(h) || !std::isfinite(cell)) return nested;
    const DenseGrid grid = DenseGrid::over(minx, miny, w, h, cell);
    auto holds = [&](std::size_t j, std::size_t i) {
        const Extents &o = wide_outer[j], &b = inner[i];
        return b.minx >= o.minx && b.maxx <= o.maxx && b.miny >= o.miny && b.maxy <= o.maxy;
    };
    struct Range {
        std::size_t c0, c1, r0, r1;
    };
    auto range = [&](std::size_t j) {
        const Extents& o = wide_outer[j];
        return Range{grid.column(o.minx), grid.column(o.maxx), grid.row(o.miny), grid.row(o.maxy)};
    };
    std::vector<std::uint32_t> start(grid.cells() + 1, 0);
    std::vector<std::uint32_t> wide;
    std::vector<char> filed_here(n, 0);
    std::size_t entries = 0;
    for (std::size_t j = 0; j < n; ++j) {
        if (!present[j]) continue;
        const Range r = range(j);
        const std::size_t cells = (r.c1 - r.c0 + 1) * (r.r1 - r.r0 + 1);
        if (cells > wide_box_cells) {
            if (wide.size() == most_wide_boxes) return nested;
            wide.push_back(static_cast<std::uint32_t>(j));
            continue;
        }
        filed_here[j] = 1;
        entries += cells;
        // Counts go one slot late, so that after the running sum start[k] is where cell k begins:
        // counts 2, 0, 3 give 0, 2, 2, 5.
        for (std::size_t y = r.r0; y <= r.r1; ++y)
            for (std::size_t x = r.c0; x <= r.c1; ++x) ++start[y * grid.nx + x + 1];
    }
    if (entries >= std::numeric_limits<std::uint32_t>::max()) return nested;
    for (std::size_t k = 1; k < start.size(); ++k) start[k] += start[k - 1];
    std::vector<std::uint32_t> filed(entries);
    {
        std::vector<std::uint32_t> fill(start.begin(), start.end() - 1);
        for (std::size_t j = 0; j < n; ++j) {
            if (!filed_here[j]) continue;
            const Range r = range(j);
            for (std::size_t y = r.r0; y <= r.r1; ++y)
                for (std::size_t x = r.c0; x <= r.c1; ++x)
                    filed[fill[y * grid.nx + x]++] = static_cast<std::uint32_t>(j);
        }
    }
    filed_here = {};
    // From here on, nested means: found in a nesting, or not tested.
    for (std::size_t i = 0; i < n; ++i) nested[i] = !present[i];
    // Must follow the reset above, which would overwrite these marks.
    for (std::uint32_t j : wide) nested[j] = 1;
    std::vector<char> crowded_done(grid.cells(), 0);
    for (std::size_t i = 0; i < n; ++i) {
        if (!present[i]) continue;
        // Every box holding inner box i covers its lower left corner.
        const std::size_t at = grid.row(inner[i].miny) * grid.nx + grid.column(inner[i].minx);
        const std::uint32_t first = start[at], last = start[at + 1];
        if (last - first > crowded_cell) {
            nested[i] = 1;
            // One pass over a crowded list is enough, however many inner corners fall in its cell.
            if (!crowded_done[at]) {
                crowded_done[at] = 1;
                for (std::uint32_t e = first; e < last; ++e) nested[filed[e]] = 1;
            }
        } else {
            for (std::uint32_t e = first; e < last; ++e) {
                const std::uint32_t j = filed[e];
                // No early stop here: each holder found needs its own mark, as well as i.
                if (j != i && holds(j, i)) nested[i] = nested[j] = 1;
            }
        }
        // Wide boxes are already marked, so only i is at stake and one holder settles it.
        if (!nested[i])
            for (std::uint32_t j : wide)
                if (j != i && holds(j, i)) {
                    nested[i] = 1;
                    break;
                }
    }
    return nested;
}

}  // namespace dxfclean::cleanup
