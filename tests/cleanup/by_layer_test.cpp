// Cleaning layer by layer, and the layer helpers the window and the batch tool share.

#include <gtest/gtest.h>

#include "cleanup/by_layer.hpp"
#include "cleanup/check_overlap.hpp"
#include "cleanup/optimize.hpp"
#include "model/layer_paths.hpp"

using namespace dxfclean;

namespace {

struct Sheet {
    DrawingStyles styles;
    std::uint32_t cut = 0, engrave = 0;
    PathList paths;
};

// A closed square on CUT, an engraving line lying on its bottom edge and an engraving line
// doubled on itself inside, then a second cut square.
Sheet sheet() {
    Sheet s;
    const std::uint32_t cut_layer = s.styles.add_layer("cut", Layer{"CUT", Color::index(1)});
    const std::uint32_t engrave_layer =
        s.styles.add_layer("engrave", Layer{"ENGRAVE", Color::index(5)});
    s.cut = s.styles.style_of(cut_layer, Color::index(1));
    s.engrave = s.styles.style_of(engrave_layer, Color::index(5));
    s.paths = {
        {{{0, 0}, {100, 0}, {100, 100}, {0, 100}}, true, s.cut},
        {{{20, 0}, {60, 0}}, false, s.engrave},
        {{{30, 50}, {60, 50}}, false, s.engrave},
        {{{30, 50}, {60, 50}}, false, s.engrave},
        {{{200, 0}, {300, 0}, {300, 100}, {200, 100}}, true, s.cut},
    };
    return s;
}

TEST(ByLayer, NoPassWorksAcrossLayers) {
    Sheet whole = sheet();
    cleanup::CleanReport report;
    ASSERT_TRUE(cleanup::run_clean_steps(whole.paths, report));
    // As one drawing the engraving line on the cut edge is covered and goes.
    EXPECT_EQ(whole.paths.size(), 3u);

    Sheet layered = sheet();
    std::vector<std::string> heard;  // the layers in the order of their first path, then ""
    ASSERT_TRUE(cleanup::run_clean_steps_by_layer(
        layered.paths, layered.styles, report, {}, {},
        [&](const std::string& layer) { heard.push_back(layer); }));
    EXPECT_EQ(heard, (std::vector<std::string>{"CUT", "ENGRAVE", ""}));
    // Layer by layer it stays; the doubled engraving line is still removed within its layer.
    ASSERT_EQ(layered.paths.size(), 4u);
    const std::uint32_t order[] = {layered.cut, layered.cut, layered.engrave, layered.engrave};
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(layered.paths[i].style, order[i]) << i;
    EXPECT_EQ(layered.paths[2].points, (std::vector<Point>{{20, 0}, {60, 0}}));
    std::size_t duplicates = 0;
    for (const auto& step : report.steps) duplicates += step.change("duplicates_removed");
    EXPECT_EQ(duplicates, 1u);
    EXPECT_EQ(report.steps.size(), 6u);
    EXPECT_EQ(report.steps.back().paths, 4u);
    EXPECT_EQ(report.closed, 2u);
    EXPECT_EQ(report.open, 2u);
}

TEST(ByLayer, EveryLayerUsesTheToleranceOfTheWholeDrawing) {
    // The engraving layer spans 680 units (its own tolerance would be 0.068); the drawing spans
    // 10000 (1.0), which finds the stroke doubled 0.5 apart.
    Sheet s = sheet();
    s.paths[4].points = {{9000, 0}, {10000, 0}, {10000, 10000}, {9000, 10000}};
    s.paths.push_back({{{500, 500}, {700, 500}}, false, s.engrave});
    s.paths.push_back({{{500, 500.5}, {700, 500.5}}, false, s.engrave});
    cleanup::CleanReport report;
    ASSERT_TRUE(cleanup::run_clean_steps_by_layer(s.paths, s.styles, report));
    EXPECT_DOUBLE_EQ(report.tolerance, 1.0);
    std::size_t near_500 = 0;
    for (const Path& p : s.paths) near_500 += p.points[0].y >= 500 && p.points[0].y < 501;
    EXPECT_EQ(near_500, 1u);
}

TEST(ByLayer, OverlapsWithinEachLayerOnly) {
    Sheet s = sheet();
    const Extents extents{0, 0, 300, 100};
    std::vector<OverlapSpan> all, layered;
    cleanup::check_overlap(s.paths, extents, all);
    cleanup::check_overlap_by_layer(s.paths, s.styles, extents, layered);
    EXPECT_GT(all.size(), layered.size());
    // The doubled engraving line still overlaps itself within its layer.
    EXPECT_FALSE(layered.empty());
}

TEST(LayerPaths, CountsSelectionAndSplit) {
    const Sheet s = sheet();
    EXPECT_EQ(count_by_layer(s.paths, s.styles),
              (std::vector<LayerTally>{{1, 2, 0}, {2, 3, 3}}));
    PathList others;
    const PathList cut = select_layers(s.paths, s.styles, {0, 1, 0}, &others);
    EXPECT_EQ(cut.size(), 2u);
    EXPECT_EQ(others.size(), 3u);
    const std::vector<PathList> split = split_by_layer(s.paths, s.styles);
    ASSERT_EQ(split.size(), 2u);
    EXPECT_EQ(split[0], cut);
    EXPECT_EQ(split[1], others);
}

}  // namespace
