// The step "order" on generated sheets of shuffled parts: every pair of a path and a closed path
// holding it comes out in order (checked against every pair, plainly), and the rapid moves are
// shorter than those of the nearest-neighbour baseline, never longer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "cleanup/order/cut_order.hpp"
#include "same_outline.hpp"
#include "support/parts_sheet.hpp"

using namespace dxfclean;

namespace {

// Inside or on the outline, by the plain crossing count over all its edges.
bool inside_or_on(const Point& p, const Path& outline) {
    bool inside = false;
    const std::size_t n = outline.points.size();
    for (std::size_t k = 0; k < n; ++k) {
        const Point& a = outline.points[k];
        const Point& b = outline.points[(k + 1) % n];
        const double cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        if (cross == 0 && std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) &&
            std::min(a.y, b.y) <= p.y && p.y <= std::max(a.y, b.y))
            return true;
        if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y))
            inside = !inside;
    }
    return inside;
}

bool held_by(const Path& path, const Path& outline) {
    if (!outline.closed || outline.points.size() < 3 || path.points.empty()) return false;
    for (const Point& p : path.points)
        if (!inside_or_on(p, outline)) return false;
    return true;
}

// Pairs (held, holder) where the held path comes after its holder.
std::size_t pairs_out_of_order(const PathList& paths, std::size_t& pairs) {
    std::size_t wrong = 0;
    pairs = 0;
    for (std::size_t i = 0; i < paths.size(); ++i)
        for (std::size_t c = 0; c < paths.size(); ++c)
            if (c != i && held_by(paths[i], paths[c])) {
                ++pairs;
                wrong += i > c;
            }
    return wrong;
}

}  // namespace

TEST(CutOrderSheet, InsideFirstAndShorterThanTheBaseline) {
    for (const unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        const PathList in = test::shuffled_parts_sheet(150, seed);
        std::size_t pairs = 0;
        ASSERT_GT(pairs_out_of_order(in, pairs), 100u);
        ASSERT_GT(pairs, 350u);

        PathList baseline = in;
        const cleanup::OrderCounts nn =
            cleanup::order_paths(baseline, {.reorder = true, .improve = false});
        PathList out = in;
        const cleanup::OrderCounts counts = cleanup::order_paths(out, {});

        EXPECT_TRUE(test::same_paths(in, out));
        EXPECT_EQ(pairs_out_of_order(baseline, pairs), 0u);
        EXPECT_EQ(pairs_out_of_order(out, pairs), 0u);
        EXPECT_EQ(nn.travel.after, nn.nearest_neighbour);
        EXPECT_EQ(counts.nearest_neighbour, nn.nearest_neighbour);
        EXPECT_LT(counts.travel.after, 0.95 * nn.nearest_neighbour);
        EXPECT_LT(nn.nearest_neighbour, counts.travel.before / 2);
        std::printf("seed %u: before %.0f, nearest neighbour %.0f, after %.0f (%.1f %% shorter)\n",
                    seed, counts.travel.before, nn.nearest_neighbour, counts.travel.after,
                    100 * (1 - counts.travel.after / nn.nearest_neighbour));
    }
}
