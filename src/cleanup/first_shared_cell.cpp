/*
 * Finds the lowest-numbered segment whose cell rectangle meets a given one, and from it the
 * earliest shared cell in creation order. The constructor files every rectangle under at most four
 * cells of a level matched to its size and sorts the entries by hashed cell, then segment. Queries
 * binary-search that order level by level, carrying the best segment so far along to cut later
 * scans short.
 */
#include "cleanup/first_shared_cell.hpp"

#include <algorithm>

namespace dxfclean::cleanup::detail {
namespace {

constexpr int max_level = 64;

// Rounds down for negatives too (-5 at level 1 gives -3), so order is kept and rectangles that
// meet still share a cell at every coarser level.
std::int64_t coarse(std::int64_t v, int level) { return level >= 63 ? (v < 0 ? -1 : 0) : v >> level; }

// The finest level at which the rectangle spans at most two cells per axis. For columns 5..12 in
// one row the spans are 7, 4, 2, then 1 (cells 0..1), giving level 3. Level 63 keeps only the
// sign, so the search ends there at the latest.
int level_of(const CellRect& r) {
    int level = 0;
    while (level < max_level - 1 && (coarse(r.ix1, level) - coarse(r.ix0, level) > 1 ||
                                     coarse(r.iy1, level) - coarse(r.iy0, level) > 1))
        ++level;
    return level;
}

std::uint64_t mix(int level, std::int64_t cx, std::int64_t cy) {
    std::uint64_t h = static_cast<std::uint64_t>(cx) * 0x9E3779B97F4A7C15ull;
    h ^= static_cast<std::uint64_t>(cy) + 0x632BE59BD9B4E019ull + (h << 6) + (h >> 2);
    h ^= static_cast<std::uint64_t>(level) * 0xBF58476D1CE4E5B9ull;
    h ^= h >> 29;
    return h;
}

}  // namespace

FirstCellFinder::FirstCellFinder(const std::vector<CellRect>& rects)
    : rects_(rects), level_count_(max_level, 0) {
    filed_.reserve(rects.size() + rects.size() / 4);
    for (std::size_t k = 0; k < rects.size(); ++k) {
        const CellRect& r = rects[k];
        const int level = level_of(r);
        ++level_count_[level];
        const std::int64_t cx0 = coarse(r.ix0, level), cy0 = coarse(r.iy0, level);
        // Offsets from the first cell are 0 or 1, so the corner packs into two bits: column in bit
        // 0, row in bit 1.
        for (std::int64_t cx = cx0; cx <= coarse(r.ix1, level); ++cx)
            for (std::int64_t cy = cy0; cy <= coarse(r.iy1, level); ++cy)
                filed_.push_back({mix(level, cx, cy), static_cast<std::uint32_t>(k),
                                  static_cast<std::uint8_t>(level),
                                  static_cast<std::uint8_t>((cx - cx0) | (cy - cy0) << 1)});
    }
    std::sort(filed_.begin(), filed_.end(), [](const Filed& a, const Filed& b) {
        return a.key < b.key || (a.key == b.key && a.seg < b.seg);
    });
}

// Different cells can hash to one key, so the entry's real cell is rebuilt from its rectangle and
// corner bits.
bool FirstCellFinder::filed_at(const Filed& f, int level, std::int64_t cx, std::int64_t cy) const {
    const CellRect& r = rects_[f.seg];
    return f.level == level && coarse(r.ix0, level) + (f.corner & 1) == cx &&
           coarse(r.iy0, level) + (f.corner >> 1) == cy;
}

// Returns `limit` itself when no segment below it meets r.
std::size_t FirstCellFinder::first_meeting(const CellRect& r, std::size_t limit) const {
    std::size_t best = limit;
    for (int level = 0; level < max_level; ++level) {
        if (level_count_[level] == 0) continue;
        const std::int64_t cx0 = coarse(r.ix0, level), cx1 = coarse(r.ix1, level);
        const std::int64_t cy0 = coarse(r.iy0, level), cy1 = coarse(r.iy1, level);
        // Computed in double because the product could overflow 64-bit integers.
        const double cells =
            (static_cast<double>(cx1 - cx0) + 1) * (static_cast<double>(cy1 - cy0) + 1);
        if (cells > static_cast<double>(level_count_[level])) {
            // A wide range against few filed segments: look at each of them instead.
            for (const Filed& f : filed_)
                if (f.level == level && f.seg < best && rects_meet(rects_[f.seg], r)) best = f.seg;
            continue;
        }
        for (std::int64_t cx = cx0; cx <= cx1; ++cx)
            for (std::int64_t cy = cy0; cy <= cy1; ++cy) {
                const std::uint64_t key = mix(level, cx, cy);
                auto it = std::lower_bound(
                    filed_.begin(), filed_.end(), key,
                    [](const Filed& f, std::uint64_t k) { return f.key < k; });
                // Ascending segment order: the first one that meets r is this cell's smallest.
                for (; it != filed_.end() && it->key == key && it->seg < best; ++it)
                    if (filed_at(*it, level, cx, cy) && rects_meet(rects_[it->seg], r)) {
                        best = it->seg;
                        break;
                    }
            }
    }
    return best;
}

// The owner's own rectangle must meet `shared`: it is the fallback when no earlier segment does.
CellOrder FirstCellFinder::first_cell(const CellRect& shared, std::size_t owner) const {
    const std::size_t first = first_meeting(shared, owner);
    // No segment before `first` touches `shared`, so every cell of shared within first's range
    // was created by `first`, in (ix, iy) order: the smallest corner comes first.
    const CellRect& fr = rects_[first];
    return {first, std::max(fr.ix0, shared.ix0), std::max(fr.iy0, shared.iy0)};
}

}  // namespace dxfclean::cleanup::detail
