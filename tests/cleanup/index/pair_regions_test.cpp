/*
 * Deals random segments into regions and checks that the region owning a close pair holds both its
 * segments. Each segment is noted, the regions are settled, and the keys are then dealt into one
 * flat array with a start offset per region. The remaining checks read that array: order and
 * uniqueness within a region, and the mark on segments dealt more than once.
 */
#include "cleanup/index/pair_regions.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

using namespace dxfclean;
using namespace dxfclean::cleanup::detail;

TEST(PairRegions, EveryPairWithinReachIsDealtIntoTheRegionThatOwnsIt) {
    // Pairs a reach apart or less, in every direction, many across region borders; short and long
    // segments; near the origin and far from it.
    std::mt19937_64 rng(3);
    std::uniform_real_distribution<double> unit(0, 1);
    for (int round = 0; round < 60; ++round) {
        const double reach = 0.5, far = round % 3 == 2 ? 1e7 : 0;
        std::vector<SegmentEnds> segs;
        for (int k = 0; k < 200; ++k) {
            // Every tenth original may be up to 60 long on a field 100 wide, so that some span
            // several regions.
            const double len = k % 10 == 0 ? 60 * unit(rng) : 3 * unit(rng);
            const double ang = k % 4 == 0 ? 0 : 6.283185307179586 * unit(rng);
            const Point a{far + 100 * unit(rng), far + 100 * unit(rng)};
            const SegmentEnds s{a, {a.x + len * std::cos(ang), a.y + len * std::sin(ang)}};
            // A partner within reach: moved by less than the reach, in any direction.
            const double by = reach * unit(rng), dir = 6.283185307179586 * unit(rng);
            // Both ends move by the same vector, at most 0.495 long, so rounding at 1e7 cannot
            // push a partner past the reach of 0.5.
            const Point d{by * std::cos(dir) * 0.99, by * std::sin(dir) * 0.99};
            segs.push_back(s);
            segs.push_back({{s.a.x + d.x, s.a.y + d.y}, {s.b.x + d.x, s.b.y + d.y}});
        }
        // Starts inside out, so the first segment replaces all four sides.
        CornerBox box{1e300, 1e300, -1e300, -1e300};
        for (const SegmentEnds& s : segs)
            box = {std::min({box.lox, s.a.x, s.b.x}), std::min({box.loy, s.a.y, s.b.y}),
                   std::max({box.hix, s.a.x, s.b.x}), std::max({box.hiy, s.a.y, s.b.y})};
        std::vector<std::uint32_t> ids(segs.size());
        std::vector<std::uint64_t> keys(segs.size());
        // Key, id and position are the same number, so a dealt key names its segment directly.
        for (std::uint32_t k = 0; k < segs.size(); ++k) ids[k] = keys[k] = k;

        PairRegions regions(ids.size(), {1 + std::size_t(round % 4), box}, reach);
        for (std::size_t k = 0; k < ids.size(); ++k) regions.note(k, segs[k]);
        regions.settle(segs, ids);
        // With a single region the ownership checks below would hold trivially.
        ASSERT_GT(regions.count(), 4u) << "round " << round;
        std::vector<std::uint64_t> dealt;
        std::vector<std::size_t> start;
        std::vector<char> shared;
        regions.deal(keys, segs, ids, dealt, start, shared);
        auto in_region = [&](std::size_t g, std::uint64_t key) {
            return std::find(dealt.begin() + std::ptrdiff_t(start[g]),
                             dealt.begin() + std::ptrdiff_t(start[g + 1]),
                             key) != dealt.begin() + std::ptrdiff_t(start[g + 1]);
        };
        for (std::uint32_t k = 0; k < segs.size(); k += 2) {
            const std::size_t g = regions.owner(segs[k], segs[k + 1]);
            // The owner must not depend on which segment of the pair is named first.
            ASSERT_EQ(g, regions.owner(segs[k + 1], segs[k]));
            EXPECT_TRUE(in_region(g, k) && in_region(g, k + 1))
                << "round " << round << ", pair " << k;
        }
        // Each segment is dealt once into each region it is in, and marked when in several.
        for (std::size_t g = 0; g < regions.count(); ++g) {
            std::vector<std::uint64_t> own(dealt.begin() + std::ptrdiff_t(start[g]),
                                           dealt.begin() + std::ptrdiff_t(start[g + 1]));
            // Keys went in ascending, so a deal that keeps order leaves each slice sorted, and
            // duplicates would then be neighbours.
            EXPECT_TRUE(std::is_sorted(own.begin(), own.end())) << "kept in order";
            EXPECT_EQ(std::adjacent_find(own.begin(), own.end()), own.end()) << "region " << g;
        }
        for (std::uint32_t k = 0; k < segs.size(); ++k) {
            const auto copies = std::count(dealt.begin(), dealt.end(), std::uint64_t{k});
            // Zero copies would pass here as unshared, but the pair loop above already expects
            // each segment in its owner region.
            EXPECT_EQ(copies > 1, shared[k] != 0) << "round " << round << ", segment " << k;
        }
    }
}
