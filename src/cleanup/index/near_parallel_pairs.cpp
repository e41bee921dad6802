#include "cleanup/index/near_parallel_pairs.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <map>
#include <numbers>
#include <queue>

#include "cleanup/index/radix_sort.hpp"
#include "cleanup/index/rounding_margin.hpp"

namespace dxfclean::cleanup::detail {

struct NearParallelPairs::TurnedBox {
    double al0, al1, of0, of1;  // along and across the direction
    std::uint32_t id;
    bool upper;   // member of the second bucket of a group
    bool shared;  // dealt into several regions
};

namespace {

using Item = NearParallelPairs::TurnedBox;

using Report = PairReport;

// The sweeps hand each close pair to an `emit(const Item&, const Item&)`, which may still drop a
// pair that another region reports.

// Direction of a segment modulo pi, in [0, pi).
double line_angle(const SegmentEnds& s) {
    double th = std::atan2(s.b.y - s.a.y, s.b.x - s.a.x);
    if (th < 0) th += std::numbers::pi;
    if (th >= std::numbers::pi) th -= std::numbers::pi;
    return th;
}

Item turned_box(const SegmentEnds& s, std::uint32_t id, double c, double sn, bool upper,
                bool shared) {
    const double al_a = s.a.x * c + s.a.y * sn, al_b = s.b.x * c + s.b.y * sn;
    const double of_a = -s.a.x * sn + s.a.y * c, of_b = -s.b.x * sn + s.b.y * c;
    return {std::min(al_a, al_b),
            std::max(al_a, al_b),
            std::min(of_a, of_b),
            std::max(of_a, of_b),
            id,
            upper,
            shared};
}

// Boxes within reach of each other in both directions, not both from the second bucket.
bool close_pair(const Item& p, const Item& q, double reach) {
    return p.al1 + reach >= q.al0 && q.al1 + reach >= p.al0 && p.of1 + reach >= q.of0 &&
           q.of1 + reach >= p.of0 && !(p.upper && q.upper);
}

// Sweep along the direction; the active boxes are kept ordered across it, so only boxes that
// overlap in both directions are looked at.
template <class Emit>
void sweep_along(Item* first, Item* last, double reach, const Emit& emit) {
    std::sort(first, last, [](const Item& p, const Item& q) {
        return p.al0 < q.al0 || (p.al0 == q.al0 && p.id < q.id);
    });
    double tallest = 0;
    for (const Item* it = first; it != last; ++it) tallest = std::max(tallest, it->of1 - it->of0);
    using Active = std::multimap<double, const Item*>;
    using End = std::pair<double, Active::iterator>;
    Active active;
    auto later = [](const End& p, const End& q) { return p.first > q.first; };
    std::priority_queue<End, std::vector<End>, decltype(later)> ends(later);
    for (const Item* it = first; it != last; ++it) {
        while (!ends.empty() && ends.top().first + reach < it->al0) {
            active.erase(ends.top().second);
            ends.pop();
        }
        const auto hi = active.upper_bound(it->of1 + reach);
        for (auto a = active.lower_bound(it->of0 - reach - tallest); a != hi; ++a) {
            const Item& other = *a->second;
            if (other.of1 + reach < it->of0) continue;
            if (other.upper && it->upper) continue;  // reported with the next group
            emit(other, *it);
        }
        ends.emplace(it->al1, active.emplace(it->of0, it));
    }
}

// Few boxes are paired directly.
constexpr std::size_t few = 4;

template <class Emit>
void pair_directly(const Item* first, const Item* last, double reach, const Emit& emit) {
    for (const Item* p = first; p != last; ++p)
        for (const Item* q = p + 1; q != last; ++q)
            if (close_pair(*p, *q, reach)) emit(*p, *q);
}

// A line of boxes in the order along: each is paired with the ones that start before it ends.
template <class Emit>
void scan_along(Item* first, Item* last, double reach, const Emit& emit) {
    std::sort(first, last, [](const Item& p, const Item& q) {
        return p.al0 < q.al0 || (p.al0 == q.al0 && p.id < q.id);
    });
    for (const Item* p = first; p != last; ++p)
        for (const Item* q = p + 1; q != last && !(p->al1 + reach < q->al0); ++q)
            if (close_pair(*p, *q, reach)) emit(*p, *q);
}

// Lines of up to this many boxes are scanned along; longer ones (thousands of pieces on one
// line) are swept, where boxes that share the line only in part cost nothing.
constexpr std::size_t scanned = 256;

bool before_across(const Item& p, const Item& q) {
    return p.of0 < q.of0 || (p.of0 == q.of0 && p.id < q.id);
}

// Groups of at least this many boxes are dealt into slices across before they are sorted.
constexpr std::size_t dealt = 1024;

// Sorts the boxes by before_across. A large group (all level lines of a big drawing) is first
// dealt into slices of its range across, about eight boxes to a slice, and then each slice is
// sorted on its own: a slice holds exactly the boxes between its borders, since the slice number
// never decreases as of0 grows (each operation of it is monotonic), so the order is the same;
// the work is linear instead of log n rounds over an array larger than the caches.
void sort_across(std::vector<Item>& items, std::vector<Item>& spare) {
    if (items.size() < dealt) {
        std::sort(items.begin(), items.end(), before_across);
        return;
    }
    double lo = items[0].of0, hi = lo;
    for (const Item& it : items) {
        lo = std::min(lo, it.of0);
        hi = std::max(hi, it.of0);
    }
    const std::size_t slices = items.size() / 8;
    const double scale = static_cast<double>(slices) / (hi - lo);
    if (!(scale > 0 && scale < std::numeric_limits<double>::infinity())) {  // one value, or huge
        std::sort(items.begin(), items.end(), before_across);
        return;
    }
    auto slice_of = [&](double of0) {
        return std::min(slices - 1, static_cast<std::size_t>((of0 - lo) * scale));
    };
    std::vector<std::size_t> start(slices + 1, 0);
    for (const Item& it : items) ++start[slice_of(it.of0) + 1];
    for (std::size_t k = 1; k <= slices; ++k) start[k] += start[k - 1];
    spare.resize(items.size());
    std::vector<std::size_t> next(start.begin(), start.end() - 1);
    for (const Item& it : items) spare[next[slice_of(it.of0)]++] = it;
    for (std::size_t k = 0; k < slices; ++k)
        if (start[k + 1] - start[k] > 1)
            std::sort(spare.begin() + static_cast<std::ptrdiff_t>(start[k]),
                      spare.begin() + static_cast<std::ptrdiff_t>(start[k + 1]), before_across);
    items.swap(spare);
}

// Across the direction the boxes are thin, so a large group falls apart into lines: runs of boxes,
// in the order across, each within reach of the ones before it. Boxes of different lines never
// come within reach; a drawing of repeated parts puts many segments in one group but only a few
// in each line.
template <class Emit>
void sweep_group(std::vector<Item>& items, std::vector<Item>& spare, double reach,
                 const Emit& emit) {
    if (items.size() <= few) {
        pair_directly(items.data(), items.data() + items.size(), reach, emit);
        return;
    }
    sort_across(items, spare);
    Item* const all = items.data();
    std::size_t begin = 0;
    double top = items[0].of1;  // the furthest any box of the line reaches across
    for (std::size_t i = 1; i <= items.size(); ++i) {
        if (i < items.size() && !(top + reach < items[i].of0)) {
            top = std::max(top, items[i].of1);
            continue;
        }
        if (i - begin <= few)
            pair_directly(all + begin, all + i, reach, emit);
        else if (i - begin <= scanned)
            scan_along(all + begin, all + i, reach, emit);
        else
            sweep_along(all + begin, all + i, reach, emit);
        begin = i;
        if (i < items.size()) top = items[i].of1;
    }
}

}  // namespace

NearParallelPairs::NearParallelPairs(const std::vector<SegmentEnds>& segs,
                                     const std::vector<std::uint32_t>& ids, double max_angle,
                                     double reach, std::size_t part_members, const RegionPlan& plan)
    : segs_(segs) {
    region_start_ = {0, 0};
    parts_.push_back(0);
    if (ids.size() < 2) return;
    keyed_.reserve(ids.size());
    // Buckets at least four times max_angle wide: a pair within max_angle lands in one bucket or
    // in two neighbouring ones (the last bucket neighbours the first).
    const double wanted = std::numbers::pi / (4 * max_angle + 1e-15);
    if (wanted >= 8) {
        buckets_ = static_cast<std::uint64_t>(std::min(wanted, 1e9));
        width_ = std::numbers::pi / static_cast<double>(buckets_);
        // The box holds every coordinate, so this reach is at least reach_ below.
        const CornerBox& box = plan.box;
        const double outer =
            std::max({std::abs(box.lox), std::abs(box.loy), std::abs(box.hix), std::abs(box.hiy)});
        regions_ = PairRegions(ids.size(), plan, reach + margin::point(outer));
    }
    // One reading of the segments: their keys, their largest coordinate and their regions.
    double largest = 0;
    for (std::size_t k = 0; k < ids.size(); ++k) {
        const std::uint32_t id = ids[k];
        const SegmentEnds& s = segs[id];
        largest =
            std::max({largest, std::abs(s.a.x), std::abs(s.a.y), std::abs(s.b.x), std::abs(s.b.y)});
        if (buckets_ == 0) {  // one group of all, in the drawing's own frame
            keyed_.push_back(id);
            continue;
        }
        const auto b = std::min(buckets_ - 1, static_cast<std::uint64_t>(line_angle(s) / width_));
        keyed_.push_back(b << 32 | id);
        regions_.note(k, s);
    }
    // The turned coordinates are rounded relative to the size of the coordinates.
    reach_ = reach + margin::point(largest);
    if (buckets_ == 0) {
        region_start_.back() = keyed_.size();
        parts_.push_back(keyed_.size());
        return;
    }
    const auto bits = static_cast<unsigned>(std::bit_width(buckets_ - 1));
    regions_.settle(segs, ids);
    if (regions_.count() > 1) {
        std::vector<std::uint64_t> by_id;
        by_id.swap(keyed_);
        regions_.deal(by_id, segs, ids, keyed_, region_start_, shared_);
        // Each region's keys come in ascending id order; each region is sorted by bucket on its
        // own, within the caches.
        for (std::size_t g = 0; g + 1 < region_start_.size(); ++g)
            stable_sort_by_bits(keyed_.data() + region_start_[g],
                                keyed_.data() + region_start_[g + 1], 32, bits, by_id);
    } else {
        // The ids come in ascending order: sorting by bucket alone orders the whole keys.
        stable_sort_by_bits(keyed_, 32, bits);
        region_start_.back() = keyed_.size();
    }
    std::size_t members = 0;
    for (std::size_t g = 0; g + 1 < region_start_.size(); ++g)
        for (std::size_t i = region_start_[g]; i < region_start_[g + 1];) {
            const std::size_t j = run_end(i, region_start_[g + 1]);
            members += j - i;
            if (members >= part_members) {
                parts_.push_back(j);
                members = 0;
            }
            i = j;
        }
    if (parts_.back() != keyed_.size()) parts_.push_back(keyed_.size());
}

std::size_t NearParallelPairs::run_end(std::size_t begin, std::size_t region_end) const {
    std::size_t end = begin + 1;
    while (end < region_end && keyed_[end] >> 32 == keyed_[begin] >> 32) ++end;
    return end;
}

// What the search of one part reuses from run to run.
struct NearParallelPairs::Scratch {
    std::vector<Item> items, spare;
};

void NearParallelPairs::search_run(std::size_t begin, std::size_t end, std::size_t region,
                                   Scratch& scratch, const Report& report) const {
    std::vector<Item>& items = scratch.items;
    auto id_of = [&](std::size_t i) { return static_cast<std::uint32_t>(keyed_[i]); };
    auto shared = [&](std::uint32_t id) { return !shared_.empty() && shared_[id] != 0; };
    // A pair of two segments dealt into several regions is reported by the region that owns it.
    auto emit = [&](const Item& p, const Item& q) {
        if (p.shared && q.shared && regions_.owner(segs_[p.id], segs_[q.id]) != region) return;
        report(p.id, q.id);
    };
    items.clear();
    if (buckets_ == 0) {
        items.reserve(keyed_.size());
        for (std::size_t i = 0; i < keyed_.size(); ++i)
            items.push_back(turned_box(segs_[id_of(i)], id_of(i), 1.0, 0.0, false, false));
        sweep_group(items, scratch.spare, reach_, emit);
        return;
    }
    auto bucket_of = [&](std::size_t i) { return keyed_[i] >> 32; };
    const std::size_t region_begin = region_start_[region], region_end = region_start_[region + 1];
    const std::uint64_t bucket = bucket_of(begin);
    const std::uint64_t next_bucket = bucket + 1 == buckets_ ? 0 : bucket + 1;
    // The run of the next bucket in the same region, if any: [next_begin, next_end).
    std::size_t next_begin = end, next_end = end;
    if (end < region_end && bucket_of(end) == next_bucket) next_end = run_end(end, region_end);
    if (next_bucket == 0 && bucket_of(region_begin) == 0) {
        next_begin = region_begin;
        next_end = run_end(region_begin, region_end);
    }
    const bool has_next = next_end > next_begin;
    if (end - begin + (next_end - next_begin) < 2) return;
    // Frame along the border of the two buckets (or the middle of a lone one): every member
    // deviates from it by at most one bucket width, so its turned box stays thin.
    const double phi = has_next ? static_cast<double>(bucket + 1) * width_
                                : (static_cast<double>(bucket) + 0.5) * width_;
    const double c = std::cos(phi), sn = std::sin(phi);
    for (std::size_t i = begin; i < end; ++i)
        items.push_back(turned_box(segs_[id_of(i)], id_of(i), c, sn, false, shared(id_of(i))));
    for (std::size_t i = next_begin; i < next_end; ++i)
        items.push_back(turned_box(segs_[id_of(i)], id_of(i), c, sn, true, shared(id_of(i))));
    sweep_group(items, scratch.spare, reach_, emit);
}

void NearParallelPairs::for_each_pair(std::size_t part, const Report& report) const {
    Scratch scratch;
    std::size_t pos = parts_[part];
    const std::size_t stop = parts_[part + 1];
    // The region holding pos: the last one starting at or before it (regions may be empty).
    std::size_t region =
        static_cast<std::size_t>(std::upper_bound(region_start_.begin(), region_start_.end(), pos) -
                                 region_start_.begin() - 1);
    while (pos < stop) {
        while (region_start_[region + 1] <= pos) ++region;
        const std::size_t end = buckets_ == 0 ? stop : run_end(pos, region_start_[region + 1]);
        search_run(pos, end, region, scratch, report);
        pos = end;
    }
}

void for_each_near_parallel_pair(const std::vector<SegmentEnds>& segs,
                                 const std::vector<std::uint32_t>& ids, double max_angle,
                                 double reach, const Report& report) {
    const NearParallelPairs pairs(segs, ids, max_angle, reach);
    for (std::size_t k = 0; k < pairs.parts(); ++k) pairs.for_each_pair(k, report);
}

}  // namespace dxfclean::cleanup::detail
