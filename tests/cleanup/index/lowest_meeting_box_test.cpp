/*
 * Checks a tree search over integer cell rectangles against a plain scan. Each round draws random
 * rectangles, files a random subset of their indexes in the tree, and asks both for the lowest
 * filed index whose rectangle meets a query box. The two must agree for each limit tried.
 */
#include "cleanup/index/lowest_meeting_box.hpp"

#include <gtest/gtest.h>

#include <random>

using namespace dxfclean::cleanup::detail;

namespace {

// The limit doubles as the answer for "none found": only ids strictly below it count, so limit 0
// returns 0. The ids may come in any order, since best only falls.
std::size_t lowest_by_scan(const std::vector<CellRect>& rects,
                           const std::vector<std::uint32_t>& ids, const CellRect& r,
                           std::size_t limit) {
    std::size_t best = limit;
    for (std::uint32_t id : ids)
        if (id < best && rects_meet(rects[id], r)) best = id;
    return best;
}

}  // namespace

TEST(LowestMeetingBox, FindsWhatAScanFinds) {
    // Small boxes and boxes spanning nearly the whole 62-bit range, a subset of them in the tree,
    // queries of every size and limits below, at and above the answer.
    std::mt19937_64 rng(5);
    const std::int64_t big = std::int64_t{1} << 62;
    auto range = [&](std::int64_t lo, std::int64_t hi) {
        return std::uniform_int_distribution<std::int64_t>(lo, hi)(rng);
    };
    auto box = [&] {
        const int kind = static_cast<int>(range(0, 3));
        const std::int64_t span = kind == 0 ? 0 : kind == 1 ? 3 : kind == 2 ? 400 : big;
        const std::int64_t x = range(-500, 500), y = range(-500, 500);
        // The clamp keeps corners within 2^62 either way; 500 + 2^62 still fits in 64 bits, so the
        // sums cannot overflow first.
        return CellRect{std::max(-big, x - range(0, span)), std::min(big, x + range(0, span)),
                        std::max(-big, y - range(0, span)), std::min(big, y + range(0, span))};
    };
    for (int round = 0; round < 40; ++round) {
        std::vector<CellRect> rects;
        std::vector<std::uint32_t> ids;
        const int n = 1 + round * 25;
        for (int k = 0; k < n; ++k) {
            rects.push_back(box());
            if (range(0, 3) > 0) ids.push_back(static_cast<std::uint32_t>(k));
        }
        // Out of order, so the tree cannot lean on ascending ids.
        std::shuffle(ids.begin(), ids.end(), rng);
        const LowestMeetingBox tree(rects, ids);
        for (int q = 0; q < 200; ++q) {
            const CellRect r = box();
            for (const std::size_t limit :
                 {std::size_t{0}, std::size_t(range(0, n)), std::size_t(n)})
                ASSERT_EQ(tree.find(r, limit), lowest_by_scan(rects, ids, r, limit))
                    << "round " << round << " query " << q << " limit " << limit;
        }
    }
}
