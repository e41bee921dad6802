// Every path a pass grows from another keeps that path's layer and colour (Path::style).

#include <gtest/gtest.h>

#include "cleanup/check_selfintersection.hpp"
#include "cleanup/optimize.hpp"
#include "cleanup/pass5.hpp"

using namespace dxfclean;

namespace {

TEST(StylesCarried, JoinedPathKeepsTheLayerOfItsSeed) {
    PathList paths = {
        {{{0, 0}, {10, 0}}, false, 3},
        {{{20, 5}, {30, 5}}, false, 5},
        {{{10, 0}, {10, 10}}, false, 4},
        {{{10, 10}, {0, 10}, {0, 0.001}}, false, 4},
    };
    cleanup::merge_openpath(paths, 0.01);
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_EQ(paths[0].points.size(), 5u);
    EXPECT_EQ(paths[0].style, 3u);
    EXPECT_EQ(paths[1].style, 5u);
}

TEST(StylesCarried, PiecesOfASplitPathKeepItsStyle) {
    // A figure eight, closed and open.
    for (bool closed : {true, false}) {
        PathList paths = {{{{0, 0}, {10, 10}, {10, 0}, {0, 10}}, closed, 9}, {{{50, 0}, {60, 0}}, false, 2}};
        EXPECT_GT(cleanup::check_selfintersection(paths), 0u);
        ASSERT_GT(paths.size(), 2u);
        for (std::size_t k = 0; k + 1 < paths.size(); ++k) EXPECT_EQ(paths[k].style, 9u) << k;
        EXPECT_EQ(paths.back().style, 2u);
    }
}

TEST(StylesCarried, WholeRunKeepsEveryPathsStyle) {
    // Two squares drawn as loose lines, each square on its own style; the run joins and closes
    // each square from its own lines.
    PathList paths;
    for (std::uint32_t s : {1u, 2u}) {
        const double o = s * 100.0;
        const Point c[] = {{o, 0}, {o + 50, 0}, {o + 50, 50}, {o, 50}};
        for (int k = 0; k < 4; ++k) paths.push_back({{c[k], c[(k + 1) % 4]}, false, s});
    }
    ASSERT_TRUE(cleanup::run_clean_steps(paths));
    ASSERT_EQ(paths.size(), 2u);
    for (const Path& p : paths) {
        EXPECT_TRUE(p.closed);
        EXPECT_EQ(p.style, p.points[0].x < 150 ? 1u : 2u);
    }
}

}  // namespace
