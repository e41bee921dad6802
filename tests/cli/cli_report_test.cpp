// What the batch tool tells about the pass steps: the "steps" of "optimize --json", the exit
// status of "optimize --require-closed" and the report of "run --report". The JSON is read back
// by Python's json module, independently of the tool's own reader.

#include <gtest/gtest.h>

#include <cstdio>
#include <map>

#include "cli_support.hpp"
#include "common/console.hpp"
#include "dxf/export.hpp"

using clitest::expect_holds;
using clitest::Flat;
using clitest::flatten;
using clitest::lines_of;
using clitest::run_cli;
using clitest::TempDir;
using namespace dxfclean;

namespace {

// Writes the paths as a DXF in the test's folder and returns the full path. It makes no folders,
// so rel should be a plain file name.
std::string write_dxf(const TempDir& dir, const std::string& rel, const PathList& paths) {
    const std::string path = dir.path(rel);
    dxf::export2dxf(path, paths);
    return path;
}

// A square drawn as four lines, one of them twice: one duplicate, three joins, one closing.
const PathList broken_square = {{{{0, 0}, {10, 0}}, false},
                                {{{10, 0}, {10, 10}}, false},
                                {{{10, 10}, {0, 10}}, false},
                                {{{0, 10}, {0, 0}}, false},
                                {{{10, 10}, {0, 10}}, false}};
// Two squares side by side, each closed; the edge they share is an overlap.
const PathList shared_edge = {{{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true},
                              {{{10, 10}, {10, 0}, {20, 0}, {20, 10}}, true}};
// A single line has nothing to join with, so it stays open after cleaning.
const PathList one_line = {{{{0, 0}, {30, 0}}, false}};

// The steps of a cleaning in the order they run, as both optimize and the "clean" step of run
// report them. Pass 4 comes twice, first under a name of its own and again at the end.
const std::string all_steps = "pass1,pass2,pass3,pass4_skip_tiny,pass5,pass4";

}  // namespace

// Follows one drawing through its steps, checking the raw text for the order of the members and
// the parsed form for their values.
TEST(CliReport, OptimizeJsonLineAddsTheStepsAfterItsFields) {
    TempDir dir;
    const std::string in = write_dxf(dir, "square.dxf", broken_square);
    const auto r = run_cli({"optimize", "--json", "-o", dir.path("out"), in}, dir);
    ASSERT_EQ(r.status, 0) << r.err;
    const auto lines = lines_of(r.out);
    ASSERT_EQ(lines.size(), 1u) << r.out;
    const std::string& line = lines[0];
    EXPECT_EQ(line.rfind("{\"file\": ", 0), 0u);
    // Text is compared here because the order of members is lost once the line is parsed.
    EXPECT_LT(line.find("\"overlaps\": 0, \"seconds\": "), line.find(", \"steps\": [{"));

    // flatten reads a file, so the line is saved first. Nested members get dotted keys, with a
    // step found by its name, as in steps.pass5.paths.
    const Flat flat = flatten(dir.write("line.json", line));
    // Five lines come in. Pass 2 drops the one drawn twice, leaving 4; pass 5 makes three joins,
    // which turns 4 paths into 1, and closes that one. Counters of steps that changed nothing are
    // still present, with 0.
    expect_holds(flat,
                 {{"ok", "true"},
                  {"paths_before", "5"},
                  {"closed", "1"},
                  {"open", "0"},
                  {"overlaps", "0"},
                  {"steps.names", all_steps},
                  {"steps.pass1.changes.reversals_removed", "0"},
                  {"steps.pass2.paths", "4"},
                  {"steps.pass2.changes.duplicates_removed", "1"},
                  {"steps.pass3.changes.ends_trimmed", "0"},
                  {"steps.pass4_skip_tiny.changes.covered_removed", "0"},
                  {"steps.pass5.paths", "1"},
                  {"steps.pass5.changes.joins_made", "3"},
                  {"steps.pass5.changes.paths_closed", "1"},
                  {"steps.pass5.changes.spikes_removed", "0"},
                  {"steps.pass5.changes.self_crossings_split", "0"},
                  {"steps.pass4.changes.tiny_removed", "0"}},
                 line);
    // The member is written only for a step that failed, so its absence is what marks success.
    EXPECT_EQ(flat.count("steps.pass5.failed"), 0u);
}

TEST(CliReport, RequireClosedExitsWithThreeWhenOpenPathsOrOverlapsRemain) {
    TempDir dir;
    const std::string square = write_dxf(dir, "square.dxf", broken_square);
    const std::string edge = write_dxf(dir, "edge.dxf", shared_edge);
    const std::string line = write_dxf(dir, "line.dxf", one_line);
    // The coordinate is no number, so the import of this file fails.
    const std::string bad = dir.write("bad.dxf", "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\nx\n");
    struct Case {
        std::vector<std::string> args;
        int status;
    };
    // One open path among the inputs is enough for 3. A file that fails outweighs that, so the
    // line together with the bad file gives 1. Without the option the same open line gives 0.
    const Case cases[] = {
        {{"--require-closed", square}, 0},    {{"--require-closed", square, line}, 3},
        {{"--require-closed", edge}, 3},  // all closed, but an overlap is left
        {{"--require-closed", line, bad}, 1}, {{line}, 0},
    };
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        const Case& c = cases[k];
        // Each case has a folder of its own; otherwise an output left by an earlier case would
        // satisfy the check below.
        const std::string out = dir.path("out" + std::to_string(k));
        std::vector<std::string> args = {"optimize", "-o", out};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto r = run_cli(args, dir);
        EXPECT_EQ(r.status, c.status) << "case " << k << "\n" << r.err;
        // Open paths or overlaps do not keep the outputs from being written.
        if (c.status == 1) continue;
        for (const std::string& in : c.args) {
            // Inputs are absolute paths, so the first character tells them from options.
            if (in.front() != '/') continue;  // an option
            const std::string output =
                out + "/" + std::filesystem::path(in).stem().string() + "[最適化済み].dxf";
            EXPECT_TRUE(std::filesystem::exists(output)) << "case " << k << ": " << output;
        }
    }
}

// The first run goes through to the end and the second stops at a failing step. Both write to the
// same report path, so the second also shows that an existing report is replaced.
TEST(CliReport, RunWritesTheReportOfItsStepsAlsoWhenOneFails) {
    TempDir dir;
    const std::string in = write_dxf(dir, "square.dxf", broken_square);
    const std::string report = dir.path("report.json");
    auto r = run_cli({"run", "--steps", "clean,check_overlap,closed_only", "--report", report, in,
                      dir.path("out.json")},
                     dir);
    ASSERT_EQ(r.status, 0) << r.err;
    // "clean" is reported as the steps it stands for, followed by the two named after it. The
    // square is closed and has no overlaps, so the last step removes nothing.
    expect_holds(flatten(report),
                 {{"ok", "true"},
                  {"steps.names", all_steps + ",check_overlap,closed_only"},
                  {"steps.pass5.changes.joins_made", "3"},
                  {"steps.check_overlap.changes.overlaps_found", "0"},
                  {"steps.closed_only.changes.open_removed", "0"},
                  {"paths", "1"},
                  {"closed", "1"},
                  {"open", "0"},
                  {"overlaps", "null"}},  // closed_only changed the drawing after detection
                 "clean");

    // Coordinates so far out that no grid can index them make pass 4 fail.
    const std::string far =
        dir.write("far.json",
                  "{\"paths\": [{\"points\": [[1e300, 0], [1e300, 5], [1e300, 9]]},\n"
                  "{\"points\": [[1e300, 10], [1e300, 20]]}]}");
    // Pass 2 is put after the failing pass 4 to show that no step runs after a failure.
    r = run_cli(
        {"run", "--steps", "pass1,pass4,pass2", "--report", report, far, dir.path("o.json")}, dir);
    ASSERT_EQ(r.status, 1);
    const Flat flat = flatten(report);
    // The list of steps ends with the one that failed, which is marked and still has its path
    // count. Both paths of the input are there and both are open, so the totals describe the
    // drawing even though the run failed.
    expect_holds(flat,
                 {{"ok", "false"},
                  {"steps.names", "pass1,pass4"},
                  {"steps.pass4.failed", "true"},
                  {"steps.pass4.paths", "2"},
                  {"open", "2"}},
                 "failing");
    EXPECT_NE(flat.at("error").find("too large"), std::string::npos) << flat.at("error");
    // A failed run leaves its report but no drawing.
    EXPECT_FALSE(std::filesystem::exists(dir.path("o.json")));
}
