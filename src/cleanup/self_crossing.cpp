#include "cleanup/self_crossing.hpp"

#include <algorithm>
#include <cmath>

#include "cleanup/self_crossing_sparse.hpp"
#include "model/grid.hpp"

namespace dxfclean::cleanup::detail {
namespace {

// Cell count beyond which filing every cell of every segment's box costs more than finding the
// crossings by geometry (long diagonal segments among many short ones).
double filing_budget(std::size_t segs) { return 16.0 * static_cast<double>(segs) + 65536.0; }

// Cell index of first creation, by key; open addressing, since paths can fill millions of cells.
class CellRanks {
public:
    explicit CellRanks(std::size_t expected) {
        std::size_t cap = 16;
        while (cap < expected * 2) cap *= 2;
        slots_.assign(cap, Slot{});
    }
    std::uint32_t rank(const CellKey& key) {
        if ((count_ + 1) * 2 > slots_.size()) grow();
        Slot& s = find(key);
        if (!s.used) s = {key, count_++, true};
        return s.rank;
    }
    std::uint32_t size() const { return count_; }

private:
    struct Slot {
        CellKey key;
        std::uint32_t rank = 0;
        bool used = false;
    };
    Slot& find(const CellKey& key) {
        std::size_t i = CellKeyHash{}(key) & (slots_.size() - 1);
        while (slots_[i].used && !(slots_[i].key == key)) i = (i + 1) & (slots_.size() - 1);
        return slots_[i];
    }
    void grow() {
        std::vector<Slot> old(slots_.size() * 2);
        old.swap(slots_);
        for (const Slot& s : old)
            if (s.used) find(s.key) = s;
    }
    std::vector<Slot> slots_;
    std::uint32_t count_ = 0;
};

}  // namespace

std::optional<double> self_crossing_t(const PathSegments& segs, std::size_t a, std::size_t b) {
    const Point as = segs.start(a), ae = segs.end(a), bs = segs.start(b), be = segs.end(b);
    const double dax = ae.x - as.x, day = ae.y - as.y;
    const double dbx = be.x - bs.x, dby = be.y - bs.y;
    const double denom = dax * dby - day * dbx;
    if (std::abs(denom) < 1e-12) return std::nullopt;
    const double t = ((bs.x - as.x) * dby - (bs.y - as.y) * dbx) / denom;
    const double u = ((bs.x - as.x) * day - (bs.y - as.y) * dax) / denom;
    if (0.001 < t && t < 0.999 && 0.001 < u && u < 0.999) return t;
    return std::nullopt;
}

bool pair_is_skipped(const PathSegments& segs, std::size_t a, std::size_t b) {
    // Neighbours share a point; so do the first and the closing segment of a closed path.
    return b - a < 2 || (segs.closed && a == 0 && b == segs.count - 1);
}

std::optional<PathGrid> path_grid(const PathSegments& segs) {
    std::vector<double> lengths;
    lengths.reserve(segs.count);
    for (std::size_t k = 0; k < segs.count; ++k) {
        const double len =
            std::hypot(segs.end(k).x - segs.start(k).x, segs.end(k).y - segs.start(k).y);
        if (len > 1e-12) lengths.push_back(len);
    }
    if (lengths.empty()) return std::nullopt;
    auto mid = lengths.begin() + static_cast<std::ptrdiff_t>(lengths.size() / 2);
    std::nth_element(lengths.begin(), mid, lengths.end());
    PathGrid grid{std::max(*mid * 2.0, 0.1), std::vector<CellRect>(segs.count), 0.0};
    for (std::size_t k = 0; k < segs.count; ++k) {
        const Point s = segs.start(k), e = segs.end(k);
        CellRect& r = grid.rects[k];
        r = {cell_index(std::min(s.x, e.x), grid.cell), cell_index(std::max(s.x, e.x), grid.cell),
             cell_index(std::min(s.y, e.y), grid.cell), cell_index(std::max(s.y, e.y), grid.cell)};
        grid.filed += (static_cast<double>(r.ix1 - r.ix0) + 1) *
                      (static_cast<double>(r.iy1 - r.iy0) + 1);
    }
    return grid;
}

std::optional<SelfCrossing> first_self_crossing_by_walk(const PathSegments& segs,
                                                        const PathGrid& grid) {
    const auto& rects = grid.rects;
    // Fill the buckets: cell ranks in creation order, then each bucket's segments ascending.
    CellRanks ranks(segs.count * 2);
    std::vector<std::uint32_t> entry_rank, entry_seg;
    entry_rank.reserve(static_cast<std::size_t>(grid.filed));
    entry_seg.reserve(static_cast<std::size_t>(grid.filed));
    for (std::size_t k = 0; k < segs.count; ++k)
        for (std::int64_t ix = rects[k].ix0; ix <= rects[k].ix1; ++ix)
            for (std::int64_t iy = rects[k].iy0; iy <= rects[k].iy1; ++iy) {
                entry_rank.push_back(ranks.rank({ix, iy}));
                entry_seg.push_back(static_cast<std::uint32_t>(k));
            }
    std::vector<std::uint32_t> start(ranks.size() + 1, 0), bucket(entry_seg.size());
    for (std::uint32_t r : entry_rank) ++start[r + 1];
    for (std::size_t r = 0; r < ranks.size(); ++r) start[r + 1] += start[r];
    {
        std::vector<std::uint32_t> fill(start.begin(), start.end() - 1);
        for (std::size_t e = 0; e < entry_seg.size(); ++e)
            bucket[fill[entry_rank[e]]++] = entry_seg[e];
    }
    // Walk. A pair met again in a later cell gives the same answer again, so no record of the
    // pairs already tested is kept: the first crossing met is the same.
    for (std::size_t r = 0; r < ranks.size(); ++r)
        for (std::uint32_t i = start[r]; i < start[r + 1]; ++i)
            for (std::uint32_t j = i + 1; j < start[r + 1]; ++j) {
                const std::size_t a = bucket[i], b = bucket[j];
                if (pair_is_skipped(segs, a, b)) continue;
                if (auto t = self_crossing_t(segs, a, b)) return SelfCrossing{a, b, *t};
            }
    return std::nullopt;
}

std::optional<SelfCrossing> first_self_crossing(const std::vector<Point>& pts, bool closed) {
    const PathSegments segs{pts, closed};
    const auto grid = path_grid(segs);
    if (!grid) return std::nullopt;
    if (grid->filed > filing_budget(segs.count))
        return first_self_crossing_sparse(segs, grid->rects, grid->cell);
    return first_self_crossing_by_walk(segs, *grid);
}

}  // namespace dxfclean::cleanup::detail
