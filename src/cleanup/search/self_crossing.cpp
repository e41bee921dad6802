#include "cleanup/search/self_crossing.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "cleanup/cancel.hpp"
#include "cleanup/index/median.hpp"
#include "cleanup/search/self_crossing_sparse.hpp"
#include "common/error.hpp"
#include "model/grid.hpp"

namespace dxfclean::cleanup::detail {
namespace {

// Cell count beyond which filing every cell of every segment's box costs more than finding the
// crossings by geometry (long diagonal segments among many short ones); also about the number of
// cells the search by geometry files the segments' courses in. Kept small per path, so that a
// drawing of many small paths with one long diagonal each costs no more than its segments.
double filing_budget(std::size_t segs) {
    return 16.0 * static_cast<double>(segs) + 1024.0;
}

}  // namespace

void PairTestBudget::checkpoint() const {
    cancel_point();
    if (used_ > limit_)
        throw Error("too many self-crossings to split: " + std::to_string(used_) +
                    " segment pairs tested; the paths cross themselves too densely to clean");
}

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

bool SelfCrossingFinder::make_grid(const PathSegments& segs) {
    lengths_.clear();
    for (std::size_t k = 0; k < segs.count; ++k) {
        const double len =
            std::hypot(segs.end(k).x - segs.start(k).x, segs.end(k).y - segs.start(k).y);
        if (len > 1e-12) lengths_.push_back(len);
    }
    if (lengths_.empty()) return false;
    cell_ = std::max(upper_median(lengths_) * 2.0, 0.1);
    rects_.resize(segs.count);
    filed_ = 0;
    for (std::size_t k = 0; k < segs.count; ++k) {
        const Point s = segs.start(k), e = segs.end(k);
        CellRect& r = rects_[k];
        r = {cell_index(std::min(s.x, e.x), cell_), cell_index(std::max(s.x, e.x), cell_),
             cell_index(std::min(s.y, e.y), cell_), cell_index(std::max(s.y, e.y), cell_)};
        filed_ +=
            (static_cast<double>(r.ix1 - r.ix0) + 1) * (static_cast<double>(r.iy1 - r.iy0) + 1);
    }
    return true;
}

std::optional<SelfCrossing> SelfCrossingFinder::by_walk(const PathSegments& segs) {
    // Fill the buckets: cell ranks in creation order, then each bucket's segments ascending.
    ranks_.clear(segs.count / 4 + 8);
    entry_rank_.clear();
    entry_seg_.clear();
    for (std::size_t k = 0; k < segs.count; ++k)
        for (std::int64_t ix = rects_[k].ix0; ix <= rects_[k].ix1; ++ix)
            for (std::int64_t iy = rects_[k].iy0; iy <= rects_[k].iy1; ++iy) {
                const auto fresh = static_cast<std::uint32_t>(ranks_.size());
                entry_rank_.push_back(ranks_.get_or_add({ix, iy}, fresh));
                entry_seg_.push_back(static_cast<std::uint32_t>(k));
            }
    const std::size_t cells = ranks_.size();
    start_.assign(cells + 1, 0);
    for (std::uint32_t r : entry_rank_) ++start_[r + 1];
    for (std::size_t r = 0; r < cells; ++r) start_[r + 1] += start_[r];
    fill_.assign(start_.begin(), start_.end() - 1);
    bucket_.resize(entry_seg_.size());
    for (std::size_t e = 0; e < entry_seg_.size(); ++e)
        bucket_[fill_[entry_rank_[e]]++] = entry_seg_[e];
    // Walk. A pair met again in a later cell gives the same answer again, so no record of the
    // pairs already tested is kept: the first crossing met is the same.
    for (std::size_t r = 0; r < cells; ++r)
        for (std::uint32_t i = start_[r]; i < start_[r + 1]; ++i)
            for (std::uint32_t j = i + 1; j < start_[r + 1]; ++j) {
                const std::size_t a = bucket_[i], b = bucket_[j];
                if (budget_) budget_->spend();
                if (pair_is_skipped(segs, a, b)) continue;
                if (auto t = self_crossing_t(segs, a, b)) return SelfCrossing{a, b, *t};
            }
    return std::nullopt;
}

std::optional<SelfCrossing> SelfCrossingFinder::by_geometry(const PathSegments& segs,
                                                            std::optional<double> budget,
                                                            CoursePairWork* work) {
    return first_self_crossing_sparse(segs, rects_, cell_,
                                      budget.value_or(filing_budget(segs.count)), work, budget_);
}

std::optional<SelfCrossing> SelfCrossingFinder::find(const std::vector<Point>& pts, bool closed) {
    const PathSegments segs{pts, closed};
    if (!make_grid(segs)) return std::nullopt;
    if (filed_ > filing_budget(segs.count)) return by_geometry(segs);
    return by_walk(segs);
}

}  // namespace dxfclean::cleanup::detail
