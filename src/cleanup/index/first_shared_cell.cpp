/*
 * Finds the lowest-numbered segment whose cell range meets a given range, and from it the cell of
 * that range that was created first. The constructor files each segment at one level chosen by its
 * size; a query goes through the levels in use, carrying the best index so far to cut the search
 * short. Queries are const but build trees on demand and remember the last answer, so one finder
 * must not serve two threads at once, and the ranges passed in must outlive it.
 */
#include "cleanup/index/first_shared_cell.hpp"

#include <algorithm>
#include <tuple>

#include "cleanup/index/lowest_meeting_box.hpp"

namespace dxfclean::cleanup::detail {
namespace {

constexpr int max_level = 64;
// Ranges spanning more coarse cells than this are answered by the level's tree.
constexpr double few_cells = 16;

// The shift rounds down for negative indices too, so cells -2 and -1 share coarse cell -1 at level
// 1. From level 63 on only the sign is left.
std::int64_t coarse(std::int64_t v, int level) {
    return level >= 63 ? (v < 0 ? -1 : 0) : v >> level;
}

// The range 3..6 spans 4 cells at level 0, 1..3 at level 1 and 0..1 at level 2, so level 2 is
// chosen. At the last level an index is -1 or 0, which always fits.
int level_of(const CellRect& r) {
    int level = 0;
    while (level < max_level - 1 && (coarse(r.ix1, level) - coarse(r.ix0, level) > 1 ||
                                     coarse(r.iy1, level) - coarse(r.iy0, level) > 1))
        ++level;
    return level;
}

bool same_rect(const CellRect& a, const CellRect& b) {
    return a.ix0 == b.ix0 && a.ix1 == b.ix1 && a.iy0 == b.iy0 && a.iy1 == b.iy1;
}

}  // namespace

// Defined here because the header only declares LowestMeetingBox, and destroying the unique_ptr
// members needs the complete type.
FirstCellFinder::~FirstCellFinder() = default;

FirstCellFinder::FirstCellFinder(const std::vector<CellRect>& rects)
    : rects_(rects), level_count_(max_level, 0), level_segs_(max_level), wide_(max_level) {
    struct Entry {
        Coarse cell;
        std::uint32_t seg;
    };
    std::vector<Entry> entries;
    entries.reserve(rects.size() + rects.size() / 4);
    for (std::size_t k = 0; k < rects.size(); ++k) {
        const CellRect& r = rects[k];
        const int level = level_of(r);
        ++level_count_[level];
        level_segs_[level].push_back(static_cast<std::uint32_t>(k));
        if (level == 0) {
            // Segments come in ascending order and get_or_add keeps an existing value, so the
            // smallest one stays.
            for (std::int64_t cx = r.ix0; cx <= r.ix1; ++cx)
                for (std::int64_t cy = r.iy0; cy <= r.iy1; ++cy)
                    level0_.get_or_add({0, cx, cy}, static_cast<std::uint32_t>(k));
            continue;
        }
        for (std::int64_t cx = coarse(r.ix0, level); cx <= coarse(r.ix1, level); ++cx)
            for (std::int64_t cy = coarse(r.iy0, level); cy <= coarse(r.iy1, level); ++cy)
                entries.push_back({{level, cx, cy}, static_cast<std::uint32_t>(k)});
    }
    // Brings equal coarse cells together, with their segments ascending inside each run.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return std::tie(a.cell.layer, a.cell.x, a.cell.y, a.seg) <
               std::tie(b.cell.layer, b.cell.x, b.cell.y, b.seg);
    });
    segs_.reserve(entries.size());
    for (std::size_t e = 0; e < entries.size(); ++e) {
        if (e == 0 || !(entries[e].cell == entries[e - 1].cell)) {
            cells_.get_or_add(entries[e].cell, static_cast<std::uint32_t>(run_start_.size()));
            run_start_.push_back(static_cast<std::uint32_t>(segs_.size()));
        }
        segs_.push_back(entries[e].seg);
    }
    // Closing entry, so that the last run also ends at run_start_[k + 1].
    run_start_.push_back(static_cast<std::uint32_t>(segs_.size()));
}

std::size_t FirstCellFinder::first_meeting(const CellRect& r, std::size_t limit) const {
    // The smallest segment meeting r is at most `limit`, which meets r itself; so the answer
    // depends on r alone.
    if (has_last_ && same_rect(r, last_query_)) return last_answer_;
    std::size_t best = limit;
    for (int level = 0; level < max_level; ++level) {
        if (level_count_[level] == 0) continue;
        const std::int64_t cx0 = coarse(r.ix0, level), cx1 = coarse(r.ix1, level);
        const std::int64_t cy0 = coarse(r.iy0, level), cy1 = coarse(r.iy1, level);
        const double cells =
            (static_cast<double>(cx1 - cx0) + 1) * (static_cast<double>(cy1 - cy0) + 1);
        // The tree is also used when the look would visit more cells than the level has segments:
        // 4 cells against 3 segments, say.
        if (cells > std::min(few_cells, static_cast<double>(level_count_[level]))) {
            // A wide range: the level's tree instead of a cell-by-cell look.
            if (!wide_[level])
                wide_[level] = std::make_unique<LowestMeetingBox>(rects_, level_segs_[level]);
            best = wide_[level]->find(r, best);
            continue;
        }
        for (std::int64_t cx = cx0; cx <= cx1; ++cx)
            for (std::int64_t cy = cy0; cy <= cy1; ++cy) {
                if (level == 0) {
                    const std::uint32_t* k = level0_.find({0, cx, cy});
                    if (k && *k < best) best = *k;
                    continue;
                }
                // Sharing a coarse cell does not prove a meeting. A segment on cells x 0..2, y 0
                // is filed at level 1 under (0, 0), where a query for cell (0, 1) also looks, so
                // the ranges themselves are compared.
                const std::uint32_t* run = cells_.find({level, cx, cy});
                if (!run) continue;
                // Ascending segment order: the first one that meets r is this cell's smallest.
                for (std::uint32_t i = run_start_[*run];
                     i < run_start_[*run + 1] && segs_[i] < best; ++i)
                    if (rects_meet(rects_[segs_[i]], r)) {
                        best = segs_[i];
                        break;
                    }
            }
    }
    last_query_ = r;
    last_answer_ = best;
    has_last_ = true;
    return best;
}

// If the first segment covers x 4..9, y 0..3 and shared is x 2..6, y 1..2, the answer is cell (4,
// 1).
CellOrder FirstCellFinder::first_cell(const CellRect& shared, std::size_t owner) const {
    const std::size_t first = first_meeting(shared, owner);
    // No segment before `first` touches `shared`, so every cell of shared within first's range
    // was created by `first`, in (ix, iy) order: the smallest corner comes first.
    const CellRect& fr = rects_[first];
    return {first, std::max(fr.ix0, shared.ix0), std::max(fr.iy0, shared.iy0)};
}

}  // namespace dxfclean::cleanup::detail
