/*
 * Feeds small DXF texts to the importer and checks the paths, the console lines and the error
 * traces that come out. Helpers build entities as text, file() joins them with optional blocks,
 * and import() returns paths, lines and traces together; a few tests call the dxf functions
 * directly to reach ignored counts, the error text or reading by file name. The cases go from
 * single entities through block expansion to limits and failures. They pin down two kinds of bad
 * input: some values fall back or end one entity early with no error line, while others empty the
 * whole drawing.
 */
#include "dxf/import/import.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "dxf/import/entity_points.hpp"
#include "../dxf_text.hpp"

using namespace dxfclean;
using namespace dxftest;

namespace {

std::vector<Point> points_of(const Path& p) {
    return p.points;
}

TEST(Import, UnsupportedEntitiesGiveNothingAndNoErrorLine) {
    const std::string text = file(ascii({{0, "TEXT"},
                                         {10, "1"},
                                         {20, "2"},
                                         {1, "hello"},
                                         {0, "POINT"},
                                         {10, "0"},
                                         {20, "0"},
                                         {0, "HATCH"},
                                         {10, "0"},
                                         {20, "0"}}));
    const Imported r = import(text);
    EXPECT_TRUE(r.paths.empty());
    // Comparing the complete console text, not just searching it, means that any extra message for
    // a skipped entity fails the test.
    EXPECT_EQ(r.lines, clean_lines("t.dxf", 0));
    EXPECT_EQ(r.traces, "");
}

TEST(Import, PointMergingAndShortPaths) {
    struct Case {
        const char* what;
        std::string entities;
        std::vector<std::size_t> sizes;  // points per resulting path
    };
    // Points at most 1e-9 from the last kept one are merged, and a path left with fewer than two
    // points is dropped. In the "last one kept" case 1.0000000006 merges into 1, 1.0000000012 is
    // 1.2e-9 away from 1 and stays, and 1.0000000018 merges into that, leaving 4. Measuring from
    // the previous vertex instead would leave 3. The diagonal offset (6e-10, 8e-10) has length
    // 1e-9.
    const Case cases[] = {
        {"coincident LINE ends", line(3, 4, 3, 4), {}},
        {"1e-9 apart merged", lwpolyline({{"0", "0"}, {"1e-9", "0"}, {"1", "0"}}), {2}},
        {"1.1e-9 apart kept", lwpolyline({{"0", "0"}, {"1.1e-9", "0"}}), {2}},
        {"diagonal 1e-9 merged", lwpolyline({{"0", "0"}, {"6e-10", "8e-10"}, {"1", "1"}}), {2}},
        {"all vertices merged", lwpolyline({{"5", "5"}, {"5", "5"}, {"5", "5"}}), {}},
        {"near points measured from the last one kept",
         lwpolyline({{"0", "0"},
                     {"1", "0"},
                     {"1.0000000006", "0"},
                     {"1.0000000012", "0"},
                     {"1.0000000018", "0"},
                     {"2", "0"}}),
         {4}},
        {"no vertex", lwpolyline({}), {}},
    };
    for (const Case& c : cases) {
        const Imported r = import(file(c.entities));
        std::vector<std::size_t> sizes;
        for (const Path& p : r.paths) sizes.push_back(p.points.size());
        EXPECT_EQ(sizes, c.sizes) << c.what;
    }
}

TEST(Import, PolylinesKeepVerticesAsStored) {
    // The first polyline is closed and also repeats its start point, and that fourth vertex is
    // kept. Flags 129 are 128 + 1, so closed has to be read as a bit and not by comparing with 1.
    const Imported r = import(file(
        lwpolyline({{"0", "0"}, {"10", "0"}, {"10", "10"}, {"0", "0"}}, 1) +
        lwpolyline({{"0", "0"}, {"4", "0"}, {"4", "4"}}, 0, {{42, "0"}, {40, "2"}, {41, "2"}}) +
        lwpolyline({{"0", "0"}, {"7", "0"}}, 129)));
    ASSERT_EQ(r.paths.size(), 3u);
    EXPECT_EQ(r.paths[0], (Path{{{0, 0}, {10, 0}, {10, 10}, {0, 0}}, true}));
    EXPECT_EQ(r.paths[1], (Path{{{0, 0}, {4, 0}, {4, 4}}, false}));  // widths not read
    EXPECT_EQ(r.paths[2], (Path{{{0, 0}, {7, 0}}, true}));
}

// Every vertex record counts, whatever its flags, except the frame of a spline-fitted
// polyline (see import_layers_test.cpp).
TEST(Import, ClassicPolylineTakesEveryVertexRecord) {
    // The (0, 0) in the POLYLINE header is no vertex and must not appear in the path. The 30 of
    // the first vertex is dropped, the flag 1 on the second does not exclude it, and the LINE
    // after SEQEND must come out as its own path.
    const std::string polyline =
        ascii({{0, "POLYLINE"}, {8, "0"},      {66, "1"}, {70, "1"},     {10, "0"},  {20, "0"},
               {30, "0"},       {0, "VERTEX"}, {8, "0"},  {10, "1"},     {20, "1"},  {30, "9"},
               {0, "VERTEX"},   {8, "0"},      {10, "2"}, {20, "1"},     {70, "1"},  {0, "VERTEX"},
               {8, "0"},        {10, "2"},     {20, "3"}, {0, "SEQEND"}, {8, "0"}}) +
        line(0, 0, 1, 0);
    const Imported r = import(file(polyline));
    ASSERT_EQ(r.paths.size(), 2u);
    EXPECT_EQ(r.paths[0], (Path{{{1, 1}, {2, 1}, {2, 3}}, true}));
    EXPECT_EQ(r.paths[1], (Path{{{0, 0}, {1, 0}}, false}));
}

TEST(Import, PartialReadsKeepThePointsBeforeTheFailure) {
    // Reading ends at the first vertex with an unreadable coordinate, so the valid (9, 9) after it
    // is lost too. The two points before it still form a path.
    const std::string bad_lw = lwpolyline({{"0", "0"}, {"1", "0"}, {"abc", "5"}, {"9", "9"}});
    const std::string bad_poly = ascii({{0, "POLYLINE"},
                                        {70, "0"},
                                        {0, "VERTEX"},
                                        {10, "0"},
                                        {20, "5"},
                                        {0, "VERTEX"},
                                        {10, "1"},
                                        {20, "5"},
                                        {0, "VERTEX"},
                                        {10, "2"},
                                        {20, "x"},
                                        {0, "SEQEND"}});
    // Neither polyline leaves an error line: the summary just reports two paths. Text such as
    // "abc" in a LINE empties the drawing instead, as AbortingErrorsGiveAnEmptyDrawing shows.
    const Imported r = import(file(bad_lw + bad_poly));
    ASSERT_EQ(r.paths.size(), 2u);
    EXPECT_EQ(points_of(r.paths[0]), (std::vector<Point>{{0, 0}, {1, 0}}));
    EXPECT_EQ(points_of(r.paths[1]), (std::vector<Point>{{0, 5}, {1, 5}}));
    EXPECT_EQ(r.lines, clean_lines("t.dxf", 2));
}

TEST(Import, Circle) {
    const Imported r =
        import(file(ascii({{0, "CIRCLE"}, {10, "1"}, {20, "2"}, {30, "0"}, {40, "5"}})));
    ASSERT_EQ(r.paths.size(), 1u);
    const Path& p = r.paths[0];
    EXPECT_TRUE(p.closed);
    // The 64 points do not repeat the first one; the closed flag joins the ends. Point i lies at
    // angle 2π·i/64, so point 0 is (1 + 5, 2) and point 16 is a quarter turn on.
    ASSERT_EQ(p.points.size(), 64u);
    EXPECT_EQ(p.points[0], (Point{6, 2}));
    const double theta = 2.0 * M_PI * (16 / 64.0);
    // Exact equality works here because the expected value is computed with the same kind of
    // expression; rewriting the arithmetic on either side may change the last bit.
    EXPECT_EQ(p.points[16], (Point{1 + 5 * std::cos(theta), 2 + 5 * std::sin(theta)}));
}

TEST(Import, ArcSegments) {
    // Roughly one segment per 10 degrees, with at least 6: 0..90 gives 9, while 0..45 and 350..10
    // give 6. Equal angles mean a full turn. The span alone does not fix the count: 20..120 gives
    // 9 where 0..100 gives 10, and 99..99 gives 35 where 30..30 gives 36, so a rearranged formula
    // can break these cases.
    const struct {
        double start, end;
        int segments;
    } cases[] = {{0, 90, 9},   {0, 100, 10}, {20, 120, 9}, {0, 45, 6},
                 {350, 10, 6}, {30, 30, 36}, {99, 99, 35}, {0, 360, 36}};
    for (const auto& c : cases) {
        EXPECT_EQ(dxf::arc_segments(c.start, c.end), c.segments) << c.start << ".." << c.end;
        const Imported r = import(file(ascii(
            {{0, "ARC"}, {10, "0"}, {20, "0"}, {40, "1"}, {50, num(c.start)}, {51, num(c.end)}})));
        ASSERT_EQ(r.paths.size(), 1u);
        EXPECT_FALSE(r.paths[0].closed);
        // An open arc includes both end points, hence one point more than segments.
        EXPECT_EQ(r.paths[0].points.size(), static_cast<std::size_t>(c.segments) + 1)
            << c.start << ".." << c.end;
    }
}

TEST(Import, ArcEndsAtItsAngles) {
    const Imported r =
        import(file(ascii({{0, "ARC"}, {10, "1"}, {20, "1"}, {40, "2"}, {50, "0"}, {51, "90"}})));
    ASSERT_EQ(r.paths.size(), 1u);
    const Point last = r.paths[0].points.back();
    EXPECT_EQ(r.paths[0].points.front(), (Point{3, 1}));
    // The cosine of π/2 is not exactly zero in doubles, so x needs a tolerance, while y comes out
    // as exactly 1 + 2.
    EXPECT_NEAR(last.x, 1, 1e-12);
    EXPECT_EQ(last.y, 3);
}

// The line runs from (1, 0) to (2, 0), away from the origin, so scaling and rotation both move its
// points visibly.
std::string unit_line_block(std::string_view name, std::string_view base = "0") {
    return block(name, line(1, 0, 2, 0), base);
}

TEST(Import, InsertScalesRotatesAndTranslates) {
    // Scaling by 2 gives (2, 0) and (4, 0), turning by 90 degrees gives (0, 2) and (0, 4), and the
    // shift gives (10, 2) and (10, 4). Shifting before turning would put the line elsewhere.
    const std::string placed =
        insert("B", {{10, "10"}, {20, "0"}, {41, "2"}, {42, "2"}, {50, "90"}});
    {
        const Imported r = import(file(placed, unit_line_block("B")));
        ASSERT_EQ(r.paths.size(), 1u);
        ASSERT_EQ(r.paths[0].points.size(), 2u);
        EXPECT_NEAR(r.paths[0].points[0].x, 10, 1e-12);
        EXPECT_EQ(r.paths[0].points[0].y, 2);
        EXPECT_NEAR(r.paths[0].points[1].x, 10, 1e-12);
        EXPECT_EQ(r.paths[0].points[1].y, 4);
    }
}

TEST(Import, InsertFallbacksAndLookup) {
    // A bad insertion point falls back as a pair: the readable 7 is ignored too and the block
    // lands at the origin. Unreadable scales become 1 and an unreadable rotation 0, while the good
    // scale of 3 beside it still applies, giving (3, 0) to (6, 0).
    const struct {
        const char* what;
        std::string entities;
        std::vector<Path> paths;
    } cases[] = {
        {"missing block", insert("NOPE", {{10, "1"}, {20, "1"}}), {}},
        {"no name", ascii({{0, "INSERT"}, {10, "1"}, {20, "1"}}), {}},
        {"name case differs", insert("b"), {{{{1, 0}, {2, 0}}, false}}},
        {"unreadable insertion point",
         insert("B", {{10, "x"}, {20, "7"}}),
         {{{{1, 0}, {2, 0}}, false}}},
        {"unreadable scales",
         insert("B", {{10, "1"}, {20, "1"}, {41, "?"}, {42, "-"}}),
         {{{{2, 1}, {3, 1}}, false}}},
        {"unreadable rotation", insert("B", {{50, "r"}, {41, "3"}}), {{{{3, 0}, {6, 0}}, false}}},
    };
    for (const auto& c : cases) {
        const Imported r = import(file(c.entities, unit_line_block("B")));
        EXPECT_EQ(r.paths, c.paths) << c.what;
        // The fallbacks and the missing block must stay silent: nothing but the normal summary
        // with the path count is printed.
        EXPECT_EQ(r.lines, clean_lines("t.dxf", c.paths.size())) << c.what;
    }
}

// Blocks B1..B<n>, each holding a LINE at y = its level (and `extra`) and an INSERT of the next
// one.
std::string nested_blocks_with(int n, const std::string& extra) {
    std::string blocks;
    for (int k = 1; k <= n; ++k) {
        std::string body = line(0, k, 1, k) + extra;
        // The last block holds no reference, so the chain ends there and names no block that does
        // not exist.
        if (k < n) body += insert(std::string("B").append(std::to_string(k + 1)));
        blocks += block(std::string("B").append(std::to_string(k)), body);
    }
    return blocks;
}

std::string nested_blocks(int n) {
    return nested_blocks_with(n, "");
}

// Eleven blocks are one more than the bound. The line at y = 10 is the last one drawn and the one
// in B11 never appears.
TEST(Import, NestingStopsBelowTenLevels) {
    const Imported r = import(file(insert("B1"), nested_blocks(11)));
    ASSERT_EQ(r.paths.size(), 10u);
    EXPECT_EQ(r.paths.back().points.front().y, 10);
}

// Counted by type in the model space and in every copy of the blocks expanded; the most frequent
// first. Entities below the depth bound and of the paper space are never looked at; the reference
// cut at the depth bound is counted by its reason.
TEST(Import, IgnoredEntitiesAreCountedByType) {
    const std::string text_entity = ascii({{0, "TEXT"}, {10, "1"}, {20, "2"}, {1, "t"}});
    // The type is written in lower case but is expected under HATCH, so counting ignores case.
    const std::string hatch = ascii({{0, "hatch"}, {10, "0"}, {20, "0"}});
    const std::string blocks =
        block("H", hatch + line(0, 0, 1, 0)) + block("N", insert("H") + text_entity) +
        nested_blocks_with(11, hatch);
    // TEXT reaches 3 from two entities here and one inside N. The MTEXT is marked as paper space
    // by its 67, so it must be missing from the counts.
    const std::string entities = text_entity + insert("H", {{70, "3"}, {71, "2"}}) + insert("N") +
                                 ascii({{0, "MTEXT"}, {67, "1"}, {1, "paper"}}) + text_entity +
                                 insert("B1");
    console::Capture capture;
    const dxf::ImportedDrawing r = dxf::import_bytes(file(entities, blocks), "t.dxf");
    // HATCH: 6 array copies, 1 through N, 10 of the 11 nested levels.
    EXPECT_EQ(r.ignored, (dxf::IgnoredCounts{
                             {"HATCH", 17}, {"TEXT", 3}, {"nesting beyond 10 levels", 1}}));
    EXPECT_EQ(dxf::describe_ignored(r.ignored, ", "),
              "HATCH 17, TEXT 3, nesting beyond 10 levels 1");
    EXPECT_EQ(capture.lines(), clean_lines("t.dxf", r.paths.size()));
    EXPECT_TRUE(dxf::import_bytes(file(line(0, 0, 1, 0)), "t.dxf").ignored.empty());
}

// Each copy shifts the next by 1 in x, so the tenth starts at (9, 0). The cycle ends through the
// depth bound alone, and the ten copies made until then are kept without failing the file.
TEST(Import, SelfReferenceStopsAtTheDepthBound) {
    const Imported r =
        import(file(insert("SELF"), block("SELF", line(0, 0, 1, 0) + insert("self", {{10, "1"}}))));
    ASSERT_EQ(r.paths.size(), 10u);
    EXPECT_EQ(r.paths[9].points[0], (Point{9, 0}));
}

TEST(Import, ExpansionPastTheLimitsFailsTheFile) {
    // Each level doubles: 2^10 copies of the line at the deepest level.
    const std::string doubling =
        file(insert("D"), block("D", line(0, 0, 1, 0) + insert("D") + insert("D")));
    // This block has no geometry, so the limit on points can never stop it. Four references per
    // level still multiply the work, which is why entities have a limit of their own.
    const std::string empty_fanout =
        file(insert("E"), block("E", insert("E") + insert("E") + insert("E") + insert("E")));
    // Model-space entities that are no block reference are counted by the walk alone.
    std::string lines;
    for (int i = 0; i < 6; ++i) lines += line(0, i, 1, i);
    const struct {
        std::string text;
        dxf::ImportLimits limits;
        const char* who;
        const char* message;
    } cases[] = {
        {doubling, {1000, 1'000'000}, "INSERT", "more than 1000 points"},
        {empty_fanout, {1000, 5000}, "INSERT", "more than 5000 entities"},
        {file(lines), {11, 1000}, "LINE", "more than 11 points"},
    };
    for (const auto& c : cases) {
        const Imported r = import(c.text, "t.dxf", c.limits);
        // Passing a limit discards the paths already built; a partly expanded drawing is never
        // returned in these cases.
        EXPECT_TRUE(r.paths.empty());
        EXPECT_NE(r.lines.find(std::string("DXF読み取りエラー: t.dxf: ") + c.who), std::string::npos)
            << r.lines;
        EXPECT_NE(r.lines.find(c.message), std::string::npos) << r.lines;
        EXPECT_NE(r.lines.find("parse: t.dxf → パス数=0"), std::string::npos);
    }
    // Ten levels hold 1 + 2 + 4 + ... + 512 = 1023 lines, the same as 2047 - 1024.
    EXPECT_EQ(import(doubling).paths.size(), 2047u - 1024u);  // default limits: all of it
}

TEST(Import, SplineFallsBackToControlThenFitPoints) {
    // Degree 3 with two control points: no curve, so its control polygon stands in.
    const std::string too_few =
        ascii({{0, "SPLINE"}, {70, "0"}, {71, "3"}, {10, "0"}, {20, "0"}, {10, "4"}, {20, "2"}});
    // With no control points the fit points become the path, and flag 1 closes it. The unreadable
    // knot value neither aborts the import nor prevents this fallback.
    const std::string fit_only = ascii({{0, "SPLINE"},
                                        {70, "1"},
                                        {71, "3"},
                                        {40, "bad"},
                                        {11, "1"},
                                        {21, "1"},
                                        {11, "2"},
                                        {21, "0"},
                                        {11, "3"},
                                        {21, "1"}});
    const Imported r = import(file(too_few + fit_only));
    ASSERT_EQ(r.paths.size(), 2u);
    EXPECT_EQ(r.paths[0], (Path{{{0, 0}, {4, 2}}, false}));
    EXPECT_EQ(r.paths[1], (Path{{{1, 1}, {2, 0}, {3, 1}}, true}));
}

TEST(Import, PaperSpaceIsSkipped) {
    // The skipped line comes first and the kept one ends at (2, 2), so the check on the end point
    // shows which of the two survived.
    const Imported r =
        import(file(ascii({{0, "LINE"}, {67, "1"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "1"}}) +
                    line(0, 0, 2, 2)));
    ASSERT_EQ(r.paths.size(), 1u);
    EXPECT_EQ(r.paths[0].points[1], (Point{2, 2}));
}

TEST(Import, AbortingErrorsGiveAnEmptyDrawing) {
    // The positions 74 and 78 in the first message count lines of the generated text, so a change
    // in what the helpers write moves them. The arc spans 2e300 degrees, or 2e299 segments at 10
    // degrees each. An infinite scale aborts, unlike the unreadable ones that become 1, and in the
    // last case each number is finite but 1e300 times 1e300 overflows.
    const struct {
        std::string entities;
        const char* message;
    } cases[] = {
        {line(0, 0, 1, 1) + ascii({{0, "LINE"}, {5, "2F"}, {10, "abc"}, {20, "0"}}),
         "t.dxf: line 78: group code 10 expects a number, found 'abc' (LINE (handle 2F, line 74))"},
        {ascii({{0, "CIRCLE"}, {5, "A1"}, {10, "0"}, {20, "0"}, {40, "nan"}}),
         "group code 40 holds 'nan', which is not a finite number (CIRCLE (handle A1"},
        {lwpolyline({{"0", "0"}, {"1e999", "0"}}), "holds '1e999', which is not a finite number"},
        {ascii({{0, "ARC"}, {40, "1"}, {50, "-1e300"}, {51, "1e300"}}),
         "an arc of 2e+299 segments is more points than"},
        {insert("B", {{5, "77"}, {41, "inf"}}),
         "group code 41 is not a finite number (INSERT (handle 77"},
        {insert("B", {{41, "1e300"}}) + ascii({}), "its points are not finite numbers"},
    };
    for (const auto& c : cases) {
        // A valid line precedes every bad entity, so an empty result proves that earlier paths are
        // discarded as well.
        const Imported r =
            import(file(line(5, 5, 6, 6) + c.entities, block("B", line(1e300, 0, 2e300, 0))));
        EXPECT_TRUE(r.paths.empty()) << c.message;
        EXPECT_NE(r.lines.find("DXF読み取りエラー: "), std::string::npos) << r.lines;
        EXPECT_NE(r.lines.find(c.message), std::string::npos) << r.lines;
        EXPECT_TRUE(r.lines.ends_with("parse: t.dxf → パス数=0\n")) << r.lines;
        EXPECT_NE(r.traces.find("dxfclean::Error"), std::string::npos);
    }
}

TEST(Import, MissingFile) {
    console::Capture capture;
    const std::string name = "/nonexistent/folder/plate.dxf";
    // A failed read does not throw to the caller: parse() returns an empty list and prints the
    // reason, followed by the usual summary.
    EXPECT_TRUE(dxf::parse(name).empty());
    EXPECT_EQ(capture.lines(), "DXF読み取りエラー: cannot read '" + name +
                                   "': No such file or directory\nparse: " + name +
                                   " → パス数=0\n");
    EXPECT_NE(capture.traces().find("Traceback: dxfclean::Error"), std::string::npos);
    // The reason travels with the (empty) drawing, for a window to show.
    EXPECT_EQ(dxf::import_drawing(name).error,
              "cannot read '" + name + "': No such file or directory");
}

TEST(Import, ReadsAFileByItsName) {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / "dxfclean-import-test-☠.dxf";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before parse() opens it. The name has a non-ASCII character, so it must reach both the
    // file system and the summary unchanged.
    std::ofstream(path, std::ios::binary) << file(line(0, 0, 3, 4));
    console::Capture capture;
    const PathList paths = dxf::parse(path.string());
    EXPECT_EQ(capture.lines(), clean_lines(path.string(), 1));
    EXPECT_EQ(dxf::import_drawing(path.string()).error, "");
    std::filesystem::remove(path);
    EXPECT_EQ(paths, (PathList{{{{0, 0}, {3, 4}}, false}}));
}

TEST(Import, TransfScalesRotatesTranslates) {
    // Scaling comes first, then the half turn, then the shift: (1, 0) becomes (2, 0), (-2, 0) and
    // (3, 6), and (0, 1) becomes (0, 3), (0, -3) and (5, 3). The angle is in radians here, while
    // group 50 of an INSERT is in degrees.
    const std::vector<Point> out = dxf::transf({{1, 0}, {0, 1}}, 5, 6, 2, 3, M_PI);
    EXPECT_NEAR(out[0].x, 3, 1e-12);
    EXPECT_NEAR(out[0].y, 6, 1e-12);
    EXPECT_NEAR(out[1].x, 5, 1e-12);
    EXPECT_NEAR(out[1].y, 3, 1e-12);
}

}  // namespace
