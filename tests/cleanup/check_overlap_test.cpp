#include "cleanup/check_overlap.hpp"

#include <gtest/gtest.h>

// GCC 12 warns falsely about vectors inside braced tables of cases.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include "common/error.hpp"
#include "far_from_origin.hpp"
#include "model/bbox.hpp"
#include "random_drawing_b.hpp"
#include "reference_b.hpp"

using namespace dxfclean;

namespace {

std::vector<OverlapSpan> overlaps_of(const PathList& paths) {
    std::vector<OverlapSpan> out{{{9, 9}, {9, 9}}};  // emptied first
    cleanup::check_overlap(paths, extents_or_zero(paths), out);
    return out;
}

Path line(std::vector<Point> pts, bool closed = false) {
    return {std::move(pts), closed};
}

}  // namespace

TEST(CheckOverlap, EdgeCases) {
    struct Case {
        const char* name;
        PathList paths;
        std::vector<OverlapSpan> expected;
    };
    const std::vector<Case> cases = {
        {"overlap runs along the earlier segment",
         {line({{0, 0}, {10, 0}}), line({{5, 0}, {15, 0}})},
         {{{5, 0}, {10, 0}}}},
        {"either order and direction",
         {line({{15, 0}, {5, 0}}), line({{10, 0}, {0, 0}})},
         {{{10, 0}, {5, 0}}}},
        {"same segment in two paths",
         {line({{1, 1}, {4, 5}}), line({{4, 5}, {1, 1}})},
         {{{1, 1}, {4, 5}}}},
        {"meeting end to end", {line({{0, 0}, {5, 0}, {10, 0}}), line({{10, 0}, {12, 0}})}, {}},
        {"running out and back", {line({{0, 0}, {10, 0}, {4, 0}})}, {{{4, 0}, {10, 0}}}},
        {"closing segment never counts",
         {line({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true), line({{0, 2}, {0, 8}})},
         {}},
        {"angle beyond the collinearity limit",
         {line({{0, 0}, {10, 0}}), line({{2, 0}, {8, 1e-6}})},
         {}},
        {"fewer than two segments", {line({{0, 0}, {1, 0}}), line({{0, 0}})}, {}},
        {"zero-length segment", {line({{0, 0}, {10, 0}}), line({{3, 0}, {3, 0}, {3, 0}})}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(overlaps_of(c.paths), c.expected) << c.name;
}

TEST(CheckOverlap, UsesTheStoredExtentsForItsTolerance) {
    // 5e-7 apart: beyond the line distance allowed for a drawing of size 1, within both the line
    // distance and the box margin of one of size 1000.
    const PathList paths = {line({{0, 0}, {1, 0}}), line({{0, 5e-7}, {1, 5e-7}})};
    std::vector<OverlapSpan> out;
    cleanup::check_overlap(paths, {0, 0, 1, 1}, out);
    EXPECT_TRUE(out.empty());
    cleanup::check_overlap(paths, {0, 0, 1000, 1000}, out);
    EXPECT_EQ(out.size(), 1u);
}

// Found by the cleanup fuzzer: stored extents whose width overflows gave no tolerance to test
// against, and spans off the drawing from segments whose lengths overflow. Refused, naming the
// coordinate, as the optimisation run refuses such a drawing.
TEST(CheckOverlap, RefusesExtentsThatAreNotFinite) {
    const PathList paths = {line({{-1.7e308, 0}, {1.7e308, 0}}), line({{-1.7e308, 0}, {0, 0}})};
    std::vector<OverlapSpan> out;
    try {
        cleanup::check_overlap(paths, extents_or_zero(paths), out);
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "coordinate -1.7e+308 is too large for the drawing's extent (width "
                               "inf): the drawing's coordinates are too large to clean");
    }
    EXPECT_TRUE(out.empty());
}

TEST(CheckOverlap, MatchesTheCellWalkOnRandomDrawings) {
    std::mt19937 rng(7);
    // The rounds past 300 run far from the origin.
    for (int round = 0; round < 300 + 120; ++round) {
        test_b::DrawingShape shape;
        shape.paths = 5 + round % 40;
        shape.max_points = 2 + round % 9;
        shape.extent = round % 3 == 0 ? 6 : 30;
        shape.snap = round % 5 == 4 ? 0 : 1;
        PathList paths = test_b::random_drawing(rng, shape);
        if (round >= 300) paths = reference::shifted(paths, reference::far_offsets[round / 5 % 4]);
        // Stale extents (smaller or larger than the drawing) change the grid, not the rules.
        Extents ex = extents_or_zero(paths);
        if (round % 4 == 1) ex = {ex.minx + 3, ex.miny, ex.maxx - 5, ex.maxy - 2};
        if (round % 4 == 2) ex = {ex.minx - 50, ex.miny, ex.maxx + 70, ex.maxy};
        // The spans, or the message of a failure.
        auto spans = [&](auto detect) -> std::pair<std::vector<OverlapSpan>, std::string> {
            std::vector<OverlapSpan> out;
            try {
                detect(out);
            } catch (const Error& e) {
                return {{}, e.what()};
            }
            return {out, {}};
        };
        ASSERT_EQ(spans([&](auto& out) { cleanup::check_overlap(paths, ex, out); }),
                  spans([&](auto& out) { reference_b::check_overlap(paths, ex, out); }))
            << "round " << round;
    }
}

TEST(CheckOverlap, RegionByRegionFindsEachSpanOnce) {
    // Regions of a few segments each: most pairs of a drawing fall in several regions or across
    // their borders, and long segments make the regions grow wider.
    std::mt19937 rng(5);
    for (int round = 0; round < 160; ++round) {
        test_b::DrawingShape shape;
        shape.paths = 20 + round % 50;
        shape.max_points = 2 + round % 9;
        shape.extent = round % 3 == 0 ? 6 : 40;
        shape.snap = round % 5 == 4 ? 0 : 1;
        PathList paths = test_b::random_drawing(rng, shape);
        if (round % 4 == 3)
            paths = reference::shifted(paths, reference::far_offsets[round / 4 % 3]);
        const Extents ex = extents_or_zero(paths);
        std::vector<OverlapSpan> expected;
        reference_b::check_overlap(paths, ex, expected);
        for (const std::size_t members : {1, 3, 16}) {
            cleanup::detail::OverlapSearch how;
            how.region_members = members;
            how.part_members = 1 + round % 7;
            std::vector<OverlapSpan> out;
            cleanup::detail::check_overlap_with(paths, ex, out, 1e-8, 1e-9, how);
            ASSERT_EQ(out, expected) << "round " << round << ", regions of " << members;
        }
    }
}

TEST(CheckOverlap, FindsOverlapsAcrossTheDirectionSeam) {
    // Directions just above 0 and just below pi (the same line, opposite ways).
    const PathList paths = {line({{0, 0}, {10, 1e-8}}), line({{2, 0}, {8, -6e-9}})};
    const auto spans = overlaps_of(paths);
    ASSERT_EQ(spans.size(), 1u);
    EXPECT_NEAR(spans[0].start.x, 2, 1e-12);
    EXPECT_NEAR(spans[0].end.x, 8, 1e-12);
}

TEST(CheckOverlap, SameOutcomeWhateverTheWorkersAndParts) {
    // Searched in one part on one thread, or in parts of a few segments on several: the same
    // spans, and past a limit the same failure, the one a search of the parts in turn meets first.
    std::mt19937 rng(11);
    for (int round = 0; round < 160; ++round) {
        test_b::DrawingShape shape;
        shape.paths = 20 + round % 60;
        shape.max_points = 2 + round % 9;
        shape.extent = round % 3 == 0 ? 6 : 30;
        shape.snap = round % 5 == 4 ? 0 : 1;
        PathList paths = test_b::random_drawing(rng, shape);
        if (round % 4 == 3) paths = reference::shifted(paths, reference::far_offsets[round / 4 % 3]);
        const Extents ex = extents_or_zero(paths);
        auto outcome = [&](const cleanup::detail::OverlapSearch& how) {
            std::vector<OverlapSpan> out;
            try {
                cleanup::detail::check_overlap_with(paths, ex, out, 1e-8, 1e-9, how);
            } catch (const Error& e) {
                return std::pair{out, std::string(e.what())};
            }
            return std::pair{out, std::string()};
        };
        // Limits low enough that some rounds pass one of them, or both.
        const std::size_t max_tests = round % 2 ? 1000000 : 5 + round % 23;
        const std::size_t max_spans = round % 3 ? 1000000 : 1 + round % 7;
        // Searched as one region, and in regions of a few segments each.
        for (const std::size_t regions : {std::size_t{4096}, std::size_t{3}}) {
            const auto one = outcome({1, 1 << 20, max_tests, max_spans, regions});
            for (const auto& [workers, part] : {std::pair{1u, 1}, {3u, 1}, {2u, 5}, {4u, 40}})
                ASSERT_EQ(outcome({workers, std::size_t(part), max_tests, max_spans, regions}), one)
                    << "round " << round << ", " << workers << " workers, parts of " << part
                    << ", regions of " << regions;
        }
    }
}
