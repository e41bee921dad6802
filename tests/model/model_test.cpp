/*
 * Pins down the bounding-box tolerance, the segment listing and the cell grid with inputs small
 * enough to work out by hand. Out-of-range coordinates are held to two different rules: cell_index
 * throws, while held_cell_index clamps to a border key. Cell and neighbour orders are compared as
 * sequences, so swapping the x and y loops fails here even though the same cells are visited.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "common/error.hpp"
#include "model/bbox.hpp"
#include "model/grid.hpp"
#include "support/all_segments.hpp"
#include "support/ordered_grid.hpp"

using namespace dxfclean;

TEST(BboxTol, FollowsTheDrawingAndItsFloors) {
    struct Case {
        PathList paths;
        double size, tol;
    };
    // The tolerance is the larger side of the common box times 0.0001: 500 by 40 over two paths
    // gives 0.05. Sizes below 1 count as 1, so a 0.3 by 0.2 drawing still gets 0.0001. Only input
    // without a single point falls to 1e-06.
    const Case cases[] = {
        {{}, 1.0, 1e-06},
        {{Path{{}, false}}, 1.0, 1e-06},
        {{Path{{{3, 3}, {3, 3}}, false}}, 1.0, 0.0001},
        {{Path{{{0, 0}, {100, 50}}, false}}, 100.0, 0.01},
        {{Path{{{0, 0}, {500, 0}}, true}, Path{{{0, 40}}, false}}, 500.0, 0.05},
        {{Path{{{0, 0}, {0.3, 0.2}}, false}}, 1.0, 0.0001},
    };
    for (const Case& c : cases) {
        const BboxTol bt = get_bbox_tol(c.paths);
        EXPECT_EQ(bt.bbox_size, c.size);
        EXPECT_DOUBLE_EQ(bt.tol, c.tol);
    }
}

TEST(AllSeg, ListsClosingSegmentsOnlyFromThreePoints) {
    const Point p0{0, 0}, p1{1, 0}, p2{1, 1};
    PathList paths(5);
    paths[0] = {{p0}, false};            // one point: nothing
    paths[1] = {{p0, p1}, true};         // closed of 2: one segment
    paths[2] = {{p0, p1, p0}, true};     // closing segment of zero length is listed
    // Index 3 stays an empty path, so the expected list jumps from path 2 to path 4: empty paths
    // add no segments but keep their place in the numbering.
    paths[4] = {{p0, p1, p2}, true};
    const auto segs = get_allseg(paths);
    const std::vector<SegmentRef> expected = {
        {1, 0, p0, p1}, {2, 0, p0, p1}, {2, 1, p1, p0}, {2, 2, p0, p0},
        {4, 0, p0, p1}, {4, 1, p1, p2}, {4, 2, p2, p0},
    };
    EXPECT_EQ(segs, expected);
    EXPECT_TRUE(get_allseg({}).empty());
}

TEST(Grid, KeysFloorTowardMinusInfinity) {
    // Truncation would turn -0.5 into 0 and merge the cells on both sides of the axis. A
    // coordinate exactly on a border belongs to the upper cell: 3.0 / 1.5 gives 2.
    EXPECT_EQ(cell_key({-0.5, 2.0}, 1.0), (CellKey{-1, 2}));
    EXPECT_EQ(cell_key({3.0, 0.0}, 1.5), (CellKey{2, 0}));
}

// Keys that do not fit are refused with a message a user can act on, numbers in short form.
TEST(Grid, UnplaceableCoordinatesAreRefusedReadably) {
    // What must fit is the quotient, not the coordinate: 1e17 would fit a 64-bit integer, but
    // divided by 0.001 it becomes 1e20.
    const struct {
        double v, cell;
        const char* message;
    } cases[] = {
        {-1e300, 0.5,
         "coordinate -1e+300 is too large for the cleanup grid (cell size 0.5): the drawing's "
         "coordinates are too large to clean"},
        {1e17, 1e-3,
         "coordinate 1e+17 is too large for the cleanup grid (cell size 0.001): the drawing's "
         "coordinates are too large to clean"},
        {std::numeric_limits<double>::infinity(), 1.0,
         "coordinate inf is too large for the cleanup grid (cell size 1): the drawing's "
         "coordinates are too large to clean"},
        {std::nan(""), 1.0,
         "coordinate nan is not a number and has no cell in the cleanup grid (cell size 1)"},
    };
    for (const auto& c : cases) {
        try {
            cell_index(c.v, c.cell);
            ADD_FAILURE() << c.message;
        } catch (const Error& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

// Cells that only gather candidates hold what lies past the key range at its border instead.
TEST(Grid, HeldKeysStopAtTheRangeBorder) {
    const double inf = std::numeric_limits<double>::infinity();
    // The border is 2^62, and 4611686018427387904.0 in the last case is that value exactly. NaN
    // has no side to be held at and gets key 0.
    const std::int64_t border = std::int64_t{1} << 62;
    const struct {
        double v, cell;
        std::int64_t key;
    } cases[] = {
        {-0.5, 1.0, -1},      {3.0, 1.5, 2},          {1e300, 1e-3, border},
        {-inf, 1.0, -border}, {std::nan(""), 1.0, 0}, {4611686018427387904.0, 1.0, border},
    };
    for (const auto& c : cases) EXPECT_EQ(held_cell_index(c.v, c.cell), c.key) << c.v;
}

TEST(Grid, BuildSegFilesBoxCellsInCreationOrder) {
    // The first box covers the nine cells from 0 to 2 both ways. The second spans x cells -1 to 1
    // in row 0, and only {-1, 0} is new, so it comes last in the walk although its key is the
    // smallest.
    const std::vector<SegmentRef> segs = {{0, 0, {0, 0}, {2, 2}}, {1, 0, {-0.5, 0.2}, {1.5, 0.2}}};
    const SegmentGrid grid = build_seg(segs, 1.0);
    std::vector<CellKey> order;
    for (const auto& [key, entries] : grid.cells()) order.push_back(key);
    const std::vector<CellKey> expected = {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1},
                                           {1, 2}, {2, 0}, {2, 1}, {2, 2}, {-1, 0}};
    EXPECT_EQ(order, expected);
    EXPECT_EQ(*grid.find({0, 0}), (std::vector<std::size_t>{0, 1}));
    EXPECT_EQ(*grid.find({1, 0}), (std::vector<std::size_t>{0, 1}));
    EXPECT_EQ(grid.find({5, 5}), nullptr);
    EXPECT_EQ(grid.size(), expected.size());  // the lookup created nothing
    EXPECT_TRUE(build_seg({}, 1.0).empty());
}

TEST(Grid, NeighbourhoodOrderIsDxOuter) {
    std::vector<CellKey> keys;
    // Position is (dx + 1) * 3 + (dy + 1), so keys[3] is dx 0, dy -1, which is {5, 6}.
    for_each_neighbour(CellKey{5, 7}, [&](CellKey k) { keys.push_back(k); });
    ASSERT_EQ(keys.size(), 9u);
    EXPECT_EQ(keys[0], (CellKey{4, 6}));
    EXPECT_EQ(keys[1], (CellKey{4, 7}));
    EXPECT_EQ(keys[3], (CellKey{5, 6}));
    EXPECT_EQ(keys[8], (CellKey{6, 8}));
}
