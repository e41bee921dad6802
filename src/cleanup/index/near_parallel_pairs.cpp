#include "cleanup/index/near_parallel_pairs.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <queue>

#include "cleanup/index/rounding_margin.hpp"

namespace dxfclean::cleanup::detail {
namespace {

struct Item {
    double al0, al1, of0, of1;  // box in the turned frame: along and across the direction
    std::uint32_t id;
    bool upper;  // member of the second bucket of a group
};

using Report = std::function<void(std::uint32_t, std::uint32_t)>;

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
// overlap in both directions are looked at. Small groups (most of them) are paired directly.
void sweep_group(std::vector<Item>& items, double reach, const Report& report) {
    if (items.size() <= 8) {
        for (std::size_t i = 0; i < items.size(); ++i)
            for (std::size_t j = i + 1; j < items.size(); ++j)
                if (close_pair(items[i], items[j], reach)) report(items[i].id, items[j].id);
        return;
    }
    std::sort(items.begin(), items.end(), [](const Item& p, const Item& q) {
        return p.al0 < q.al0 || (p.al0 == q.al0 && p.id < q.id);
    });
    double tallest = 0;
    for (const Item& it : items) tallest = std::max(tallest, it.of1 - it.of0);
    using Active = std::multimap<double, const Item*>;
    using End = std::pair<double, Active::iterator>;
    Active active;
    auto later = [](const End& p, const End& q) { return p.first > q.first; };
    std::priority_queue<End, std::vector<End>, decltype(later)> ends(later);
    for (const Item& it : items) {
        while (!ends.empty() && ends.top().first + reach < it.al0) {
            active.erase(ends.top().second);
            ends.pop();
        }
        const auto hi = active.upper_bound(it.of1 + reach);
        for (auto a = active.lower_bound(it.of0 - reach - tallest); a != hi; ++a) {
            const Item& other = *a->second;
            if (other.of1 + reach < it.of0) continue;
            if (other.upper && it.upper) continue;  // reported with the next group
            report(other.id, it.id);
        }
        ends.emplace(it.al1, active.emplace(it.of0, &it));
    }
}

}  // namespace

void for_each_near_parallel_pair(const std::vector<SegmentEnds>& segs,
                                 const std::vector<std::uint32_t>& ids, double max_angle,
                                 double reach, const Report& report) {
    if (ids.size() < 2) return;
    // The turned coordinates are rounded relative to the size of the coordinates.
    double largest = 0;
    for (std::uint32_t id : ids) {
        const SegmentEnds& s = segs[id];
        largest =
            std::max({largest, std::abs(s.a.x), std::abs(s.a.y), std::abs(s.b.x), std::abs(s.b.y)});
    }
    reach += margin::point(largest);
    std::vector<Item> items;
    // Buckets at least four times max_angle wide: a pair within max_angle lands in one bucket or
    // in two neighbouring ones (the last bucket neighbours the first).
    const double wanted = std::numbers::pi / (4 * max_angle + 1e-15);
    if (!(wanted >= 8)) {
        items.reserve(ids.size());
        for (std::uint32_t id : ids) items.push_back(turned_box(segs[id], id, 1.0, 0.0, false));
        sweep_group(items, reach, report);
        return;
    }
    const std::uint64_t buckets = static_cast<std::uint64_t>(std::min(wanted, 1e9));
    const double width = std::numbers::pi / static_cast<double>(buckets);
    std::vector<std::uint64_t> keyed;  // bucket << 32 | id
    keyed.reserve(ids.size());
    for (std::uint32_t id : ids) {
        const auto b =
            std::min(buckets - 1, static_cast<std::uint64_t>(line_angle(segs[id]) / width));
        keyed.push_back(b << 32 | id);
    }
    std::sort(keyed.begin(), keyed.end());
    auto bucket_of = [&](std::size_t i) { return keyed[i] >> 32; };
    auto id_of = [&](std::size_t i) { return static_cast<std::uint32_t>(keyed[i]); };
    // Runs of equal buckets, as [begin, end) in keyed.
    std::vector<std::pair<std::size_t, std::size_t>> runs;
    for (std::size_t i = 0; i < keyed.size();) {
        std::size_t j = i;
        while (j < keyed.size() && bucket_of(j) == bucket_of(i)) ++j;
        runs.emplace_back(i, j);
        i = j;
    }
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const std::uint64_t bucket = bucket_of(runs[r].first);
        const std::uint64_t next_bucket = bucket + 1 == buckets ? 0 : bucket + 1;
        std::size_t next_run = runs.size();
        if (r + 1 < runs.size() && bucket_of(runs[r + 1].first) == next_bucket) next_run = r + 1;
        if (next_bucket == 0 && runs.size() > 1 && bucket_of(runs[0].first) == 0) next_run = 0;
        // Frame along the border of the two buckets (or the middle of a lone one): every member
        // deviates from it by at most one bucket width, so its turned box stays thin.
        const std::size_t members =
            runs[r].second - runs[r].first +
            (next_run < runs.size() ? runs[next_run].second - runs[next_run].first : 0);
        if (members < 2) continue;
        const double phi = next_run < runs.size() ? static_cast<double>(bucket + 1) * width
                                                  : (static_cast<double>(bucket) + 0.5) * width;
        const double c = std::cos(phi), sn = std::sin(phi);
        items.clear();
        for (std::size_t i = runs[r].first; i < runs[r].second; ++i)
            items.push_back(turned_box(segs[id_of(i)], id_of(i), c, sn, false));
        if (next_run < runs.size())
            for (std::size_t i = runs[next_run].first; i < runs[next_run].second; ++i)
                items.push_back(turned_box(segs[id_of(i)], id_of(i), c, sn, true));
        sweep_group(items, reach, report);
    }
}

}  // namespace dxfclean::cleanup::detail
