/*
 * Answers for each point whether a widened box holds it, testing only the boxes filed under the
 * point's grid cell plus a short list of boxes too wide to file. The boxes are gone through twice,
 * first to count the entries per cell and then to write them into one shared array, so both passes
 * must skip the same boxes. Input the grid can't handle ends the search early with every point
 * marked inside.
 */
#include "cleanup/index/points_in_boxes.hpp"

#include <cmath>
#include <cstdint>
#include <limits>

#include "cleanup/index/dense_grid.hpp"

namespace dxfclean::cleanup {
namespace {

// A box over more than 64 cells goes to a separate list of at most 64, and a cell with more than
// 64 entries is not searched. Together these limits bound the work at 128 box tests per point.
constexpr std::size_t wide_box_cells = 64;
constexpr std::size_t most_wide_boxes = 64;
constexpr std::uint32_t crowded_cell = 64;

}  // namespace

std::vector<char> points_in_boxes(const std::vector<Point>& points,
                                  const std::vector<Extents>& boxes, double margin) {
    // Starting at 1 makes each early `return inside` the cautious answer; only the final loop can
    // clear a flag.
    std::vector<char> inside(points.size(), 1);
    const std::size_t n = boxes.size();
    if (n == 0) return std::vector<char>(points.size(), 0);
    // The negated test also turns away a NaN margin. Box numbers are stored in 32 bits, hence the
    // limit on n.
    if (!(margin >= 0) || n >= std::numeric_limits<std::uint32_t>::max()) return inside;
    // Widened once, so that filing and testing compare the same numbers.
    std::vector<Extents> wide_boxes(n);
    const double inf = std::numeric_limits<double>::infinity();
    double minx = inf, miny = inf, maxx = -inf, maxy = -inf;
    for (std::size_t j = 0; j < n; ++j) {
        const Extents& b = boxes[j];
        wide_boxes[j] = {b.minx - margin, b.miny - margin, b.maxx + margin, b.maxy + margin};
        const Extents& w = wide_boxes[j];
        if (!(std::isfinite(w.minx) && std::isfinite(w.miny) && std::isfinite(w.maxx) &&
              std::isfinite(w.maxy)))
            return inside;
        minx = std::min(minx, w.minx), miny = std::min(miny, w.miny);
        maxx = std::max(maxx, w.maxx), maxy = std::max(maxy, w.maxy);
    }
    for (const Point& p : points)
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return inside;
    const double w = maxx - minx, h = maxy - miny, c = static_cast<double>(n);
    // The square root gives about n cells. For a flat layout it falls to 0 and the second term
    // takes over: 50 boxes over 100 x 0 get cells 2 wide. The last term keeps the size positive
    // when all boxes are one point.
    const double cell = std::max({std::sqrt(w * h / c), std::max(w, h) / c, 1e-300});
    if (!std::isfinite(w) || !std::isfinite(h) || !std::isfinite(cell)) return inside;
    const DenseGrid grid = DenseGrid::over(minx, miny, w, h, cell);
    auto holds = [&](std::size_t j, const Point& p) {
        const Extents& b = wide_boxes[j];
        return p.x >= b.minx && p.x <= b.maxx && p.y >= b.miny && p.y <= b.maxy;
    };
    // Counts go one place up, at cell + 1, so that the running sum leaves each cell's first entry
    // at start[cell]: counts 2, 0, 3 become 0, 2, 2, 5.
    std::vector<std::uint32_t> start(grid.cells() + 1, 0);
    std::vector<std::uint32_t> wide;
    std::vector<char> filed_here(n, 0);
    std::size_t entries = 0;
    for (std::size_t j = 0; j < n; ++j) {
        const Extents& b = wide_boxes[j];
        const std::size_t c0 = grid.column(b.minx), c1 = grid.column(b.maxx);
        const std::size_t r0 = grid.row(b.miny), r1 = grid.row(b.maxy);
        if ((c1 - c0 + 1) * (r1 - r0 + 1) > wide_box_cells) {
            if (wide.size() == most_wide_boxes) return inside;
            wide.push_back(static_cast<std::uint32_t>(j));
            continue;
        }
        filed_here[j] = 1;
        entries += (c1 - c0 + 1) * (r1 - r0 + 1);
        for (std::size_t y = r0; y <= r1; ++y)
            for (std::size_t x = c0; x <= c1; ++x) ++start[y * grid.nx + x + 1];
    }
    // The offsets are 32-bit, so the total must fit before they are summed.
    if (entries >= std::numeric_limits<std::uint32_t>::max()) return inside;
    for (std::size_t k = 1; k < start.size(); ++k) start[k] += start[k - 1];
    std::vector<std::uint32_t> filed(entries);
    {
        std::vector<std::uint32_t> fill(start.begin(), start.end() - 1);
        for (std::size_t j = 0; j < n; ++j) {
            if (!filed_here[j]) continue;
            const Extents& b = wide_boxes[j];
            for (std::size_t y = grid.row(b.miny); y <= grid.row(b.maxy); ++y)
                for (std::size_t x = grid.column(b.minx); x <= grid.column(b.maxx); ++x)
                    filed[fill[y * grid.nx + x]++] = static_cast<std::uint32_t>(j);
        }
    }
    for (std::size_t k = 0; k < points.size(); ++k) {
        const Point& p = points[k];
        const std::size_t at = grid.cell_of(p);
        const std::uint32_t first = start[at], last = start[at + 1];
        if (last - first > crowded_cell) continue;  // inside, untested
        bool found = false;
        for (std::uint32_t e = first; e < last && !found; ++e) found = holds(filed[e], p);
        // Wide boxes are in no cell, so a point not yet found is tested against each of them.
        for (std::size_t e = 0; e < wide.size() && !found; ++e) found = holds(wide[e], p);
        inside[k] = found;
    }
    return inside;
}

}  // namespace dxfclean::cleanup
