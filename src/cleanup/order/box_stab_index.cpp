/*
 * Files boxes in a layered grid and answers which of them hold a point. The constructor fixes the
 * origin and the finest cell size, gives each box a level and writes an entry for each cell it
 * touches; sorting turns the entries of a cell into one run, whose bounds go into a hash map. A
 * query looks up one run per level and tests its boxes exactly. The index refers to the caller's
 * boxes, which must stay alive and unchanged while it is queried.
 */
#include "cleanup/order/box_stab_index.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

namespace dxfclean::cleanup {
namespace {

constexpr int max_level = 62;

bool holds(const Extents& b, const Point& p) {
    return b.minx <= p.x && p.x <= b.maxx && b.miny <= p.y && p.y <= b.maxy;
}

}  // namespace

double BoxStabIndex::cell(int level) const {
    return std::ldexp(base_, level);
}

// The limits lie inside the 64-bit range, so the cast below is defined. The negated comparison
// also sends NaN to the early return.
std::int64_t BoxStabIndex::key_of(double v, double origin, int level) const {
    const double k = std::floor((v - origin) / cell(level));
    // Far outside every filed box: a key no entry has.
    if (!(k > -9e18 && k < 9e18)) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(k);
}

BoxStabIndex::BoxStabIndex(const std::vector<Extents>& boxes, const std::vector<std::size_t>& ids)
    : boxes_(boxes) {
    if (ids.empty()) return;
    // The finest cell is the smallest box's larger side, so that few boxes sit far below their
    // level's cell size; nothing smaller than the rounding of the coordinates.
    Extents all = boxes[ids.front()];
    double smallest = std::numeric_limits<double>::infinity();
    for (std::size_t id : ids) {
        const Extents& b = boxes[id];
        all.minx = std::min(all.minx, b.minx);
        all.miny = std::min(all.miny, b.miny);
        all.maxx = std::max(all.maxx, b.maxx);
        all.maxy = std::max(all.maxy, b.maxy);
        const double side = std::max(b.maxx - b.minx, b.maxy - b.miny);
        // Boxes without extent do not set the cell size; if there are no others, smallest stays
        // infinite and the base becomes 1.
        if (side > 0) smallest = std::min(smallest, side);
    }
    origin_x_ = all.minx;
    origin_y_ = all.miny;
    const double span = std::max({all.maxx - all.minx, all.maxy - all.miny, 0.0});
    const double floor_size = std::max(span * 1e-9, magnitude(all) * 1e-12);
    base_ = std::isfinite(smallest) ? std::max(smallest, floor_size) : 1.0;
    if (!(base_ > 0) || !std::isfinite(base_)) base_ = 1.0;

    entries_.reserve(ids.size() * 2);
    for (std::size_t i = 0; i < ids.size(); ++i) {
        // The ids are positions in boxes. Each entry carries that position in its box field, and
        // this is what a query returns.
        const Extents& b = boxes[ids[i]];
        const double side = std::max(b.maxx - b.minx, b.maxy - b.miny);
        // Takes the first level whose cell is at least the box's larger side: with base 2 and side
        // 5, the cells 2, 4, 8 give level 2. A box running from 7 to 12 past the origin then has
        // keys 0 and 1 on that axis.
        int level = 0;
        while (level < max_level && cell(level) < side) ++level;
        const std::int64_t x0 = key_of(b.minx, origin_x_, level),
                           x1 = key_of(b.maxx, origin_x_, level);
        const std::int64_t y0 = key_of(b.miny, origin_y_, level),
                           y1 = key_of(b.maxy, origin_y_, level);
        for (std::int64_t x = x0; x <= x1 && x - x0 < 3; ++x)
            for (std::int64_t y = y0; y <= y1 && y - y0 < 3; ++y)
                entries_.push_back({level, x, y, i, ids[i]});
        levels_.push_back(level);
    }
    std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
        return std::tie(a.level, a.ix, a.iy, a.id) < std::tie(b.level, b.ix, b.iy, b.id);
    });
    cells_.reserve(entries_.size());
    for (std::size_t k = 0; k < entries_.size();) {
        std::size_t end = k + 1;
        while (end < entries_.size() && entries_[end].key() == entries_[k].key()) ++end;
        cells_.emplace(entries_[k].key(), std::make_pair(k, end));
        k = end;
    }
    std::sort(levels_.begin(), levels_.end());
    levels_.erase(std::unique(levels_.begin(), levels_.end()), levels_.end());
}

// Skipping by min_side works on whole levels: with base 2 and min_side 5, cells 2 and 4 are passed
// over, but the level with cell 8 may still yield a box of side 4.5.
void BoxStabIndex::holding(const Point& p, double min_side, std::vector<std::size_t>& out) const {
    const std::size_t first = out.size();
    for (int level : levels_) {
        // Every box of this level is smaller than asked for.
        if (cell(level) < min_side) continue;
        const auto found = cells_.find(std::make_tuple(
            std::int32_t{level}, key_of(p.x, origin_x_, level), key_of(p.y, origin_y_, level)));
        if (found == cells_.end()) continue;
        for (std::size_t k = found->second.first; k < found->second.second; ++k)
            if (holds(boxes_[entries_[k].box], p)) out.push_back(entries_[k].box);
    }
    // Levels are visited by cell size, which mixes the positions, so the results are sorted here;
    // what out held before the call stays untouched.
    std::sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end());
}

}  // namespace dxfclean::cleanup
