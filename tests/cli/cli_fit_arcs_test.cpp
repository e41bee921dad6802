// --fit-arcs: paths rewritten as lines and arcs within a distance when DXF and SVG are written.
// The DXF is read back by ezdxf (audited) and judged against the paths of the same run's JSON
// output by fit_check.py, which samples the curve and measures both ways with arithmetic of its
// own; the SVG is read by arc_check.py and rendered by rsvg-convert.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <numbers>
#include <sstream>
#include <string>

#include "cli_support.hpp"

using clitest::lines_of;
using clitest::read_file;
using clitest::run_cli;
using clitest::run_shell;
using clitest::TempDir;

namespace {

// A circle, a slot of two half circles, a square, and an open wave drawn as a dense polyline.
std::string drawing_dxf() {
    std::ostringstream dxf;
    dxf.precision(17);
    dxf << "0\nSECTION\n2\nENTITIES\n"
        << "0\nCIRCLE\n8\n0\n10\n50\n20\n50\n40\n10\n"
        << "0\nLINE\n8\n0\n10\n0\n20\n-50\n11\n40\n21\n-50\n"
        << "0\nARC\n8\n0\n10\n40\n20\n-40\n40\n10\n50\n-90\n51\n90\n"
        << "0\nLINE\n8\n0\n10\n40\n20\n-30\n11\n0\n21\n-30\n"
        << "0\nARC\n8\n0\n10\n0\n20\n-40\n40\n10\n50\n90\n51\n270\n"
        << "0\nLWPOLYLINE\n8\n0\n90\n4\n70\n1\n"
        << "10\n100\n20\n0\n10\n110\n20\n0\n10\n110\n20\n10\n10\n100\n20\n10\n";
    const int n = 900;
    dxf << "0\nLWPOLYLINE\n8\n0\n90\n" << n + 1 << "\n70\n0\n";
    for (int i = 0; i <= n; ++i) {
        const double x = 150 + 90.0 * i / n;
        dxf << "10\n" << x << "\n20\n" << 8 * std::sin((x - 150) / 7) << "\n";
    }
    dxf << "0\nENDSEC\n0\nEOF\n";
    return dxf.str();
}

// What fit_check.py printed: name -> the rest of its line.
std::map<std::string, std::string> judge(const std::string& dxf, const std::string& json,
                                         const char* dist) {
    const auto r = run_shell(std::string("\"") + DXFCLEAN_PYTHON + "\" \"" + DXFCLEAN_SOURCE_DIR +
                             "/tests/cli/fit_check.py\" \"" + dxf + "\" \"" + json + "\" " + dist);
    EXPECT_EQ(r.status, 0) << r.out;
    std::map<std::string, std::string> out;
    for (const std::string& line : lines_of(r.out)) {
        const auto space = line.find(' ');
        out[line.substr(0, space)] = line.substr(space + 1);
    }
    return out;
}

double number(const std::map<std::string, std::string>& verdict, const std::string& key) {
    const auto it = verdict.find(key);
    return it == verdict.end() ? NAN : std::stod(it->second);
}

std::string member(const std::string& json_line, const std::string& name) {
    const auto at = json_line.find("\"" + name + "\": ");
    if (at == std::string::npos) return "";
    const auto from = at + name.size() + 4;
    return json_line.substr(from, json_line.find('}', from) + 1 - from);
}

}  // namespace

TEST(CliFitArcs, OptimizeFitsWithinTheDistanceAndReportsTheVertices) {
    TempDir dir;
    const std::string in = dir.write("wave.dxf", drawing_dxf());
    auto r = run_cli({"optimize", "--json", "--fit-arcs", "0.01", "--format", "dxf,svg,json",
                      "-o", dir.path("fit"), in},
                     dir);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string base = dir.path("fit/wave[最適化済み]");

    const auto verdict = judge(base + ".dxf", base + ".json", "0.01");
    EXPECT_EQ(verdict.at("audit"), "0 0");
    EXPECT_EQ(verdict.at("entities"), "4 paths 4");
    EXPECT_LE(number(verdict, "vertex_to_curve"), 0.01 * 1.01);
    EXPECT_LE(number(verdict, "curve_to_path"), 0.01 * 0.01);  // the samples' own error
    EXPECT_LE(number(verdict, "kink_degrees"), 0.1);
    EXPECT_LE(number(verdict, "largest_bulge"), 1.0);
    EXPECT_EQ(verdict.at("ends_kept"), "1");

    // The line states the vertices as held and as written, the same the judge counted.
    std::istringstream counts(verdict.at("vertices"));
    std::size_t before = 0, after = 0;
    counts >> before >> after;
    EXPECT_LT(after * 10, before);
    EXPECT_EQ(member(r.out, "fit_arcs"), "{\"distance\": 0.01, \"vertices_before\": " +
                                             std::to_string(before) +
                                             ", \"vertices_after\": " + std::to_string(after) + "}")
        << r.out;

    // The SVG holds arc commands, one path per entity, and renders.
    const auto svg = run_shell(std::string("\"") + DXFCLEAN_PYTHON + "\" \"" +
                               DXFCLEAN_SOURCE_DIR + "/tests/cli/arc_check.py\" \"" + base +
                               ".svg\"");
    ASSERT_EQ(svg.status, 0) << svg.out;
    EXPECT_EQ(lines_of(svg.out).size(), 4u);
    EXPECT_NE(read_file(base + ".svg").find("A"), std::string::npos);
    const auto render =
        run_shell("rsvg-convert -w 600 -o \"" + base + ".png\" \"" + base + ".svg\"");
    EXPECT_EQ(render.status, 0) << render.out;
    EXPECT_GT(std::filesystem::file_size(base + ".png"), 0u);

    // Only how paths are written changes: the JSON output is the same without the option, and
    // without it the line has no "fit_arcs".
    r = run_cli({"optimize", "--json", "--format", "json", "-o", dir.path("plain"), in}, dir);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(read_file(dir.path("plain/wave[最適化済み].json")), read_file(base + ".json"));
    EXPECT_EQ(member(r.out, "fit_arcs"), "");
}

TEST(CliFitArcs, WinsOverArcsAndRunReportsItForADxfOut) {
    TempDir dir;
    const std::string in = dir.write("wave.dxf", drawing_dxf());
    ASSERT_EQ(run_cli({"optimize", "--fit-arcs", "0.05", "--format", "dxf,svg", "-o",
                       dir.path("fit"), in},
                      dir)
                  .status,
              0);
    ASSERT_EQ(run_cli({"optimize", "--arcs", "--fit-arcs", "0.05", "--format", "dxf,svg", "-o",
                       dir.path("both"), in},
                      dir)
                  .status,
              0);
    for (const char* ext : {".dxf", ".svg"})
        EXPECT_EQ(read_file(dir.path(std::string("both/wave[最適化済み]") + ext)),
                  read_file(dir.path(std::string("fit/wave[最適化済み]") + ext)));

    auto r = run_cli({"run", "--steps", "clean", "--fit-arcs", "0.05", "--report",
                      dir.path("report.json"), in, dir.path("out.dxf")},
                     dir);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string report = read_file(dir.path("report.json"));
    EXPECT_NE(report.find("\"fit_arcs\": {\"distance\": 0.05, \"vertices_before\": "),
              std::string::npos)
        << report;
    EXPECT_NE(read_file(dir.path("out.dxf")).find("\n 42\n"), std::string::npos);  // bulges

    // A .json OUT is not fitted, and says nothing of it.
    r = run_cli({"run", "--steps", "clean", "--fit-arcs", "0.05", "--report",
                 dir.path("report2.json"), in, dir.path("out.json")},
                dir);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(read_file(dir.path("report2.json")).find("fit_arcs"), std::string::npos);
}

TEST(CliFitArcs, RefusesADistanceThatIsNotOne) {
    TempDir dir;
    const std::string in = dir.write("wave.dxf", drawing_dxf());
    for (const char* bad : {"0", "-1", "abc", "nan"}) {
        const auto r = run_cli({"optimize", "--fit-arcs", bad, in}, dir);
        EXPECT_EQ(r.status, 2) << bad;
        EXPECT_NE(r.err.find("--fit-arcs: expected a finite number greater than 0"),
                  std::string::npos)
            << r.err;
    }
}
