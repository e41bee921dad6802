#include "cleanup/index/directed_segment_grid.hpp"

#include <gtest/gtest.h>

#include <algorithm>

using namespace dxfclean;

TEST(DirectedSegmentGrid, LongSegmentsAmongShortOnesDoNotFloodIt) {
    // A hatch of long diagonal lines over short two-segment pieces: the median segment is short,
    // and filing each line in cells that size would take thousands of entries per line.
    PathList paths;
    for (int i = 0; i < 2000; ++i) paths.push_back({{{0, i * 0.5}, {1000, i * 0.5 + 1000}}, false});
    for (int i = 0; i < 2000; ++i) {
        const double x = (i * 37) % 1000, y = (i * 91) % 2000;
        paths.push_back({{{x, y}, {x + 1, y}, {x + 1, y + 1}}, false});
    }
    const cleanup::DirectedSegmentGrid grid(paths, 0.2);
    ASSERT_TRUE(grid.enabled());
    EXPECT_LT(grid.entries(), 50u * 6000u);  // a few cells per piece, 16 pieces per segment

    // Still finds a line from a point on it, and a short piece from its end.
    std::vector<std::size_t> found;
    grid.near({500, 700.5}, {1, 1}, 0.2, found);
    EXPECT_NE(std::find(found.begin(), found.end(), 401u), found.end());
    found.clear();
    grid.near({38, 91}, {1, 0}, 0.2, found);
    EXPECT_NE(std::find(found.begin(), found.end(), 2001u), found.end());
}

TEST(DirectedSegmentGrid, FarFromTheOriginEachPieceStaysInAFewCells) {
    // Short segments near -1e25: the rounding margin of a piece (about 1e13) is far longer than
    // the segments (about 1e10), and cells as fine as the segments would file every piece under
    // millions of cells.
    PathList paths;
    const double x0 = -9.671406556916204e+24, step = 4e9;
    for (int i = 0; i < 400; ++i)
        paths.push_back({{{x0 + i * step, x0}, {x0 + (i + 1) * step, x0 + step}}, false});
    const cleanup::DirectedSegmentGrid grid(paths, 1e8);
    ASSERT_TRUE(grid.enabled());
    EXPECT_LT(grid.entries(), 16u * 400u);
    std::vector<std::size_t> found;
    grid.near(paths[200].points[1], {step, step}, 1e8, found);
    EXPECT_NE(std::find(found.begin(), found.end(), 200u), found.end());
}
