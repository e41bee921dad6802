// The hostile drawings of tests/data/hostile (make_fixtures.py writes them): what import makes of
// each, and what the batch tool does with those that cannot be cleaned: refused in one line, the
// reason in the report and the JSON line, and no output left behind.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cleanup/optimize.hpp"
#include "cli_support.hpp"
#include "common/console.hpp"
#include "dxf/import/import.hpp"
#include "model/bbox.hpp"

using clitest::flatten;
using clitest::lines_of;
using clitest::run_cli;
using clitest::TempDir;
using namespace dxfclean;

namespace {

const std::string hostile_dir = std::string(DXFCLEAN_SOURCE_DIR) + "/tests/data/hostile/";

std::size_t point_count(const PathList& paths) {
    std::size_t n = 0;
    for (const Path& path : paths) n += path.points.size();
    return n;
}

}  // namespace

TEST(HostileFiles, ImportGivesWhatEachMustShow) {
    struct Case {
        const char* file;
        std::size_t paths, closed, points;
        const char* ignored;  // as info shows it
        double half_width;    // of the bounding box, 0: not checked
        const char* error;    // the import's refusal, "" when it reads
    };
    const Case cases[] = {
        // Both parameters reduced to one lap first: one lap of the whole ellipse, not 159,000.
        {"ellipse_laps.dxf", 1, 1, 64, "", 10, ""},
        // Equal parameters of 1e300 give the whole ellipse, as equal small ones do.
        {"ellipse_huge_parameters.dxf", 1, 1, 64, "", 0, ""},
        {"missing_block.dxf", 1, 0, 2, "INSERT of a missing block 1", 0, ""},
        // Levels 1 to 10 of the block are drawn, the eleventh is cut and counted.
        {"self_reference.dxf", 10, 0, 20, "nesting beyond 10 levels 1", 0, ""},
        // Scaled before it is normalised: a circle of radius 1 tilted about (1, 1, 1), not flat.
        {"huge_extrusion.dxf", 1, 1, 64, "", std::sqrt(2.0 / 3.0), ""},
        {"nan_block_base.dxf", 0, 0, 0, "",  0,
         "nan_block_base.dxf: line 12: group code 10 is not a finite number (INSERT (line 36))"},
        {"nan_insertion_point.dxf", 0, 0, 0, "", 0,
         "nan_insertion_point.dxf: line 40: group code 10 is not a finite number (INSERT (line 36))"},
        {"huge_circle.dxf", 2, 2, 68, "", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        console::Capture capture;
        const dxf::ImportedDrawing drawing = dxf::import_drawing(hostile_dir + c.file);
        EXPECT_EQ(drawing.paths.size(), c.paths);
        EXPECT_EQ(std::count_if(drawing.paths.begin(), drawing.paths.end(),
                                [](const Path& p) { return p.closed; }),
                  static_cast<std::ptrdiff_t>(c.closed));
        EXPECT_EQ(point_count(drawing.paths), c.points);
        EXPECT_EQ(dxf::describe_ignored(drawing.ignored, ", "), c.ignored);
        if (c.half_width > 0) {
            EXPECT_NEAR(bounding_box(drawing.paths)->maxx, c.half_width, 1e-3);  // 64 points
        }
        const std::string error = std::string(c.error);
        if (error.empty()) {
            EXPECT_EQ(capture.lines().find("DXF読み取りエラー"), std::string::npos) << capture.lines();
        } else {
            EXPECT_NE(capture.lines().find("DXF読み取りエラー: " + hostile_dir + error),
                      std::string::npos)
                << capture.lines();
        }
    }
}

// A circle of radius 1e308 beside a square: the extent overflows. The drawing is refused before
// any pass, naming the coordinate, instead of losing the square as a duplicate and covered path.
TEST(HostileFiles, InfiniteExtentIsRefusedWithNothingLeftBehind) {
    const std::string in = hostile_dir + "huge_circle.dxf";
    const std::string reason =
        "coordinate -1e+308 is too large for the drawing's extent (width inf): the drawing's "
        "coordinates are too large to clean";
    {
        PathList paths;
        {
            console::Capture quiet;
            paths = dxf::import_drawing(in).paths;
        }
        const PathList before = paths;
        cleanup::CleanReport report;
        console::Capture capture;
        EXPECT_FALSE(cleanup::run_clean_steps(paths, report));
        EXPECT_EQ(report.error, reason);
        EXPECT_EQ(paths, before);
    }
    TempDir dir;
    auto r = run_cli({"run", "--steps", "clean", "--report", dir.path("r.json"), in,
                      dir.path("out.dxf")}, dir);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, in + ": " + reason + "\n");
    const auto report = flatten(dir.path("r.json"));
    EXPECT_EQ(report.at("ok"), "false");
    EXPECT_EQ(report.at("error"), "\"" + in + ": " + reason + "\"");
    EXPECT_FALSE(std::filesystem::exists(dir.path("out.dxf")));

    r = run_cli({"optimize", "--json", "--format", "dxf,json", "-o", dir.path("out"), in}, dir);
    EXPECT_EQ(r.status, 1);
    const auto lines = lines_of(r.out);
    ASSERT_EQ(lines.size(), 1u) << r.out;
    EXPECT_TRUE(lines[0].starts_with("{\"file\": \"" + in + "\", \"ok\": false, \"error\": \"" +
                                     reason + "\""))
        << lines[0];
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(std::filesystem::is_empty(dir.path("out")));
}

// 1,000 vertices with bulge 1e6: every segment a near-full circle of the same size, crossings by
// the million. The splitting stops at its bound of work with its own message; nothing is saved.
TEST(HostileFiles, DenseSelfCrossingsStopTheRun) {
    TempDir dir;
    const std::string in = hostile_dir + "bulge_crossings_1000.dxf";
    const auto r = run_cli({"optimize", "-o", dir.path("out"), in}, dir);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(r.err.starts_with(in + ": failed: the optimisation failed: too many "
                                       "self-crossings to split: "))
        << r.err;
    EXPECT_EQ(lines_of(r.err).size(), 1u) << r.err;
    EXPECT_TRUE(std::filesystem::is_empty(dir.path("out")));
}

// An output that cannot be written after another was: the one written is taken away again.
TEST(HostileFiles, AFailingLaterOutputTakesTheEarlierOnesAway) {
    TempDir dir;
    const std::string in = dir.write("a.dxf", clitest::read_file(hostile_dir + "missing_block.dxf"));
    std::filesystem::create_directories(dir.path("a[最適化済み].json/in the way"));
    const auto r = run_cli({"optimize", "--format", "dxf,json", in}, dir);
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.starts_with(in + ": failed: ")) << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir.path("a[最適化済み].dxf")));
}

// The batch tool prints its own lines; the import's console lines and the failure traces only
// with --verbose, on standard error.
TEST(HostileFiles, QuietUnlessVerbose) {
    TempDir dir;
    const std::string bad = hostile_dir + "nan_insertion_point.dxf";
    const std::string good = hostile_dir + "missing_block.dxf";
    const std::string refusal =
        bad + ": cannot import: line 40: group code 10 is not a finite number (INSERT (line 36))\n";
    auto r = run_cli({"info", bad, good}, dir);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, refusal);
    const auto lines = lines_of(r.out);
    ASSERT_EQ(lines.size(), 1u) << r.out;
    EXPECT_TRUE(lines[0].starts_with(good + ": 1 paths")) << lines[0];

    r = run_cli({"info", "--verbose", bad, good}, dir);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, lines[0].substr(0, lines[0].find(", read in")) +
                         r.out.substr(r.out.find(", read in")));
    for (const std::string& shown : std::vector<std::string>{
             "DXF読み取りエラー: " + bad, "Traceback", "parse: " + bad + " → パス数=0",
          "parse: " + good + " → パス数=1", refusal})
        EXPECT_NE(r.err.find(shown), std::string::npos) << shown << "\n" << r.err;
}
