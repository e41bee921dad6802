#include "cleanup/index/near_parallel_pairs.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <map>
#include <numbers>
#include <queue>

#include "cleanup/index/radix_sort.hpp"
#include "cleanup/index/rounding_margin.hpp"

namespace dxfclean::cleanup::detail {

struct NearParallelPairs::TurnedBox {
    double al0, al1, of0, of1;  // along and across the direction
    std::uint32_t id;
    bool upper;  // member of the second bucket of a group
};

namespace {

using Item = NearParallelPairs::TurnedBox;

using Report = PairReport;

// Direction of a segment modulo pi, in [0, pi).
double line_angle(const SegmentEnds& s) {
    double th = std::atan2(s.b.y - s.a.y, s.b.x - s.a.x);
    if (th < 0) th += std::numbers::pi;
    if (th >= std::numbers::pi) th -= std::numbers::pi;
    return th;
}

Item turned_box(const SegmentEnds& s, std::uint32_t id, double c, double sn, bool upper) {
    const double al_a = s.a.x * c + s.a.y * sn, al_b = s.b.x * c + s.b.y * sn;
    const double of_a = -s.a.x * sn + s.a.y * c, of_b = -s.b.x * sn + s.b.y * c;
    return {std::min(al_a, al_b),
            std::max(al_a, al_b),
            std::min(of_a, of_b),
            std::max(of_a, of_b),
            id,
            upper};
}

// Boxes within reach of each other in both directions, not both from the second bucket.
bool close_pair(const Item& p, const Item& q, double reach) {
    return p.al1 + reach >= q.al0 && q.al1 + reach >= p.al0 && p.of1 + reach >= q.of0 &&
           q.of1 + reach >= p.of0 && !(p.upper && q.upper);
}

// Sweep along the direction; the active boxes are kept ordered across it, so only boxes that
// overlap in both directions are looked at.
void sweep_along(Item* first, Item* last, double reach, const Report& report) {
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
            report(other.id, it->id);
        }
        ends.emplace(it->al1, active.emplace(it->of0, it));
    }
}

// Few boxes are paired directly.
constexpr std::size_t few = 4;

void pair_directly(const Item* first, const Item* last, double reach, const Report& report) {
    for (const Item* p = first; p != last; ++p)
        for (const Item* q = p + 1; q != last; ++q)
            if (close_pair(*p, *q, reach)) report(p->id, q->id);
}

// A line of boxes in the order along: each is paired with the ones that start before it ends.
void scan_along(Item* first, Item* last, double reach, const Report& report) {
    std::sort(first, last, [](const Item& p, const Item& q) {
        return p.al0 < q.al0 || (p.al0 == q.al0 && p.id < q.id);
    });
    for (const Item* p = first; p != last; ++p)
        for (const Item* q = p + 1; q != last && !(p->al1 + reach < q->al0); ++q)
            if (close_pair(*p, *q, reach)) report(p->id, q->id);
}

// Lines of up to this many boxes are scanned along; longer ones (thousands of pieces on one
// line) are swept, where boxes that share the line only in part cost nothing.
constexpr std::size_t scanned = 256;

// Across the direction the boxes are thin, so a large group falls apart into lines: runs of boxes,
// in the order across, each within reach of the ones before it. Boxes of different lines never
// come within reach; a drawing of repeated parts puts many segments in one group but only a few
// in each line.
void sweep_group(std::vector<Item>& items, double reach, const Report& report) {
    if (items.size() <= few) {
        pair_directly(items.data(), items.data() + items.size(), reach, report);
        return;
    }
    std::sort(items.begin(), items.end(), [](const Item& p, const Item& q) {
        return p.of0 < q.of0 || (p.of0 == q.of0 && p.id < q.id);
    });
    Item* const all = items.data();
    std::size_t begin = 0;
    double top = items[0].of1;  // the furthest any box of the line reaches across
    for (std::size_t i = 1; i <= items.size(); ++i) {
        if (i < items.size() && !(top + reach < items[i].of0)) {
            top = std::max(top, items[i].of1);
            continue;
        }
        if (i - begin <= few)
            pair_directly(all + begin, all + i, reach, report);
        else if (i - begin <= scanned)
            scan_along(all + begin, all + i, reach, report);
        else
            sweep_along(all + begin, all + i, reach, report);
        begin = i;
        if (i < items.size()) top = items[i].of1;
    }
}

}  // namespace

NearParallelPairs::NearParallelPairs(const std::vector<SegmentEnds>& segs,
                                     const std::vector<std::uint32_t>& ids, double max_angle,
                                     double reach, std::size_t part_members)
    : segs_(segs) {
    parts_.push_back(0);
    if (ids.size() < 2) return;
    // The turned coordinates are rounded relative to the size of the coordinates.
    double largest = 0;
    for (std::uint32_t id : ids) {
        const SegmentEnds& s = segs[id];
        largest =
            std::max({largest, std::abs(s.a.x), std::abs(s.a.y), std::abs(s.b.x), std::abs(s.b.y)});
    }
    reach_ = reach + margin::point(largest);
    keyed_.reserve(ids.size());
    // Buckets at least four times max_angle wide: a pair within max_angle lands in one bucket or
    // in two neighbouring ones (the last bucket neighbours the first).
    const double wanted = std::numbers::pi / (4 * max_angle + 1e-15);
    if (!(wanted >= 8)) {  // one group of all, in the drawing's own frame
        for (std::uint32_t id : ids) keyed_.push_back(id);
        runs_.push_back({0, keyed_.size()});
        parts_.push_back(1);
        return;
    }
    buckets_ = static_cast<std::uint64_t>(std::min(wanted, 1e9));
    width_ = std::numbers::pi / static_cast<double>(buckets_);
    for (std::uint32_t id : ids) {
        const auto b =
            std::min(buckets_ - 1, static_cast<std::uint64_t>(line_angle(segs[id]) / width_));
        keyed_.push_back(b << 32 | id);
    }
    // The ids come in ascending order: sorting by bucket alone orders the whole keys.
    stable_sort_by_bits(keyed_, 32, static_cast<unsigned>(std::bit_width(buckets_ - 1)));
    std::size_t members = 0;
    for (std::size_t i = 0; i < keyed_.size();) {
        std::size_t j = i;
        while (j < keyed_.size() && keyed_[j] >> 32 == keyed_[i] >> 32) ++j;
        runs_.push_back({i, j});
        members += j - i;
        if (members >= part_members) {
            parts_.push_back(runs_.size());
            members = 0;
        }
        i = j;
    }
    if (parts_.back() != runs_.size()) parts_.push_back(runs_.size());
}

void NearParallelPairs::search_run(std::size_t r, std::vector<Item>& items,
                                   const Report& report) const {
    auto id_of = [&](std::size_t i) { return static_cast<std::uint32_t>(keyed_[i]); };
    items.clear();
    if (buckets_ == 0) {
        items.reserve(keyed_.size());
        for (std::size_t i = 0; i < keyed_.size(); ++i)
            items.push_back(turned_box(segs_[id_of(i)], id_of(i), 1.0, 0.0, false));
        sweep_group(items, reach_, report);
        return;
    }
    auto bucket_of = [&](std::size_t i) { return keyed_[i] >> 32; };
    const std::uint64_t bucket = bucket_of(runs_[r].begin);
    const std::uint64_t next_bucket = bucket + 1 == buckets_ ? 0 : bucket + 1;
    std::size_t next_run = runs_.size();
    if (r + 1 < runs_.size() && bucket_of(runs_[r + 1].begin) == next_bucket) next_run = r + 1;
    if (next_bucket == 0 && runs_.size() > 1 && bucket_of(runs_[0].begin) == 0) next_run = 0;
    // Frame along the border of the two buckets (or the middle of a lone one): every member
    // deviates from it by at most one bucket width, so its turned box stays thin.
    const std::size_t members =
        runs_[r].end - runs_[r].begin +
        (next_run < runs_.size() ? runs_[next_run].end - runs_[next_run].begin : 0);
    if (members < 2) return;
    const double phi = next_run < runs_.size() ? static_cast<double>(bucket + 1) * width_
                                               : (static_cast<double>(bucket) + 0.5) * width_;
    const double c = std::cos(phi), sn = std::sin(phi);
    for (std::size_t i = runs_[r].begin; i < runs_[r].end; ++i)
        items.push_back(turned_box(segs_[id_of(i)], id_of(i), c, sn, false));
    if (next_run < runs_.size())
        for (std::size_t i = runs_[next_run].begin; i < runs_[next_run].end; ++i)
            items.push_back(turned_box(segs_[id_of(i)], id_of(i), c, sn, true));
    sweep_group(items, reach_, report);
}

void NearParallelPairs::for_each_pair(std::size_t part, const Report& report) const {
    std::vector<Item> items;
    for (std::size_t r = parts_[part]; r < parts_[part + 1]; ++r) search_run(r, items, report);
}

void for_each_near_parallel_pair(const std::vector<SegmentEnds>& segs,
                                 const std::vector<std::uint32_t>& ids, double max_angle,
                                 double reach, const Report& report) {
    const NearParallelPairs pairs(segs, ids, max_angle, reach);
    for (std::size_t k = 0; k < pairs.parts(); ++k) pairs.for_each_pair(k, report);
}

}  // namespace dxfclean::cleanup::detail
