#pragma once
// A coarse grid of regions over a large drawing, so that a search for close pairs can go region by
// region: each region's segments sit together in memory and its work stays in the caches, where a
// search over the whole drawing at once jumps over all of it. A segment is dealt into every region
// its box, widened by the reach on the high sides, touches; a pair found in several regions
// belongs to exactly one of them, the region of the larger of its two lower box corners, so it is
// reported once.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "cleanup/index/segment_ends.hpp"

namespace dxfclean::cleanup::detail {

struct CornerBox {
    double lox, loy, hix, hiy;
};

// How a search goes region by region: regions of about `members` segments (0: one region of
// all), laid over `box`, which holds every segment.
struct RegionPlan {
    std::size_t members = 0;
    CornerBox box{0, 0, 0, 0};
};

class PairRegions {
  public:
    PairRegions() = default;  // a single region
    // Regions for `segments` segments after `plan`, for pairs whose points come within `reach`.
    // Each segment is then counted in with note(), in order, and settle() makes the regions wider
    // where many would be dealt into several of them (a single region in the end, if need be).
    PairRegions(std::size_t segments, const RegionPlan& plan, double reach);
    // Counts in segment k of the ids the search is given: s = segs[ids[k]].
    void note(std::size_t k, const SegmentEnds& s) {
        if (nx_ * ny_ < 2) return;
        const Span r = span(s);
        if (r.x0 == r.x1 && r.y0 == r.y1) {
            const std::size_t g = r.y0 * nx_ + r.x0;
            ++entries_[g];
            where_[k] = static_cast<std::uint32_t>(g);
            ++total_;
            return;
        }
        add_several(k, r);
    }
    void settle(const std::vector<SegmentEnds>& segs, const std::vector<std::uint32_t>& ids);

    std::size_t count() const { return nx_ * ny_; }

    // Deals out one key per segment: keys[k] belongs to segment ids[k]. The keys of region g end
    // up in dealt[start[g], start[g + 1]), in their order in `keys`; shared[id] is set for the
    // segments dealt into several regions (segs.size() entries). Once, after settle().
    void deal(const std::vector<std::uint64_t>& keys, const std::vector<SegmentEnds>& segs,
              const std::vector<std::uint32_t>& ids, std::vector<std::uint64_t>& dealt,
              std::vector<std::size_t>& start, std::vector<char>& shared);

    // The one region of a pair whose points come within reach; each of the two is dealt there.
    std::size_t owner(const SegmentEnds& a, const SegmentEnds& b) const {
        const double x = std::max(std::min(a.a.x, a.b.x), std::min(b.a.x, b.b.x));
        const double y = std::max(std::min(a.a.y, a.b.y), std::min(b.a.y, b.b.y));
        return row(y) * nx_ + column(x);
    }

  private:
    struct Span {
        std::size_t x0, x1, y0, y1;  // inclusive columns and rows
    };
    // floor((v - origin) * per_side_) held within 0 .. last. Every step keeps the order of v, so
    // a larger coordinate never gets a smaller index: what ownership relies on.
    std::size_t held_index(double v, double origin, double last) const {
        const double q = (v - origin) * per_side_;
        // Truncation is floor for the positive quotients left.
        return q > 0 ? static_cast<std::size_t>(static_cast<std::int64_t>(std::min(q, last))) : 0;
    }
    std::size_t column(double x) const { return held_index(x, box_.lox, last_column_); }
    std::size_t row(double y) const { return held_index(y, box_.loy, last_row_); }
    Span span(const SegmentEnds& s) const {
        // The high sides are widened by the reach: a segment's box then holds the lower corner of
        // every box that comes within reach of it.
        return {column(std::min(s.a.x, s.b.x)), column(std::max(s.a.x, s.b.x) + reach_),
                row(std::min(s.a.y, s.b.y)), row(std::max(s.a.y, s.b.y) + reach_)};
    }
    void add_several(std::size_t k, const Span& r);
    // Regions `side` wide, none counted yet; false when they would not be several.
    bool lay_out(double side);

    CornerBox box_{0, 0, 0, 0};
    double reach_ = 0, per_side_ = 1, last_column_ = 0, last_row_ = 0;
    double side_ = 0, wanted_ = 0;  // regions wanted
    std::size_t segments_ = 0, nx_ = 1, ny_ = 1;
    std::size_t total_ = 0;             // entries counted
    std::vector<std::size_t> entries_;  // per region
    std::vector<std::uint32_t> where_;  // per position in ids: its region, or `several`
};

}  // namespace dxfclean::cleanup::detail
