// dxfclean-cli as a program: command line, exit statuses, "info" and "run".

#include <gtest/gtest.h>

#include "cli_support.hpp"
#include "json/json_io.hpp"

using clitest::run_cli;
using clitest::TempDir;

namespace {

// Several tests count on these figures: a closed path of 3 points and an open one of 2, so 5
// points in all, inside the box (0, 0) to (10, 10). The second path carries numbers that careless
// printing would change: 3.0000000000000004 is the next double above 3 and turns into 3 at six
// digits.
const char* const two_paths_json =
    "{\"paths\": [{\"points\": [[0, 0], [10, 0], [10, 10]], \"closed\": true},\n"
    "{\"points\": [[0.1, 1e-300], [-0, 3.0000000000000004]], \"closed\": false}]}";

}  // namespace

TEST(CliProgram, WrongUsageExitsWithTwo) {
    TempDir dir;
    const std::string in = dir.write("in.json", two_paths_json);
    const std::string out = dir.path("out.json");
    // Each entry is wrong in its own way, and the input exists and parses, so a refusal cannot
    // come from a missing or broken file. in.txt is created too, which leaves its name as the
    // thing refused; out.dxf.bak shows that a .dxf in the middle of a name does not count as the
    // ending.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"bogus"},
        {"info"},
        {"run", in},
        {"run", in, out, out},
        {"run", "--steps", "nope", in, out},
        {"run", "--steps", "merge_openpath", in, out},
        {"run", in, out, "--steps"},
        {"run", "--extents", "1,2,3", in, out},
        {"run", "--frobnicate", in, out},
        {"run", dir.write("in.txt", ""), out},
        {"run", in, dir.path("out.dxf.bak")},
        {"optimize"},
        {"optimize", "-j", "0", in},
        {"optimize", "-jx", in},
        {"optimize", "--output", in},
    };
    for (const auto& args : cases) {
        const auto r = run_cli(args, dir);
        std::string shown;
        // The arguments joined by spaces label a failure, since the loop would otherwise not tell
        // which entry broke.
        for (const auto& a : args) shown += a + " ";
        EXPECT_EQ(r.status, 2) << shown << r.err;
        EXPECT_EQ(r.out, "") << shown;
        // rfind with start position 0 can only match at the very beginning, so this is a prefix
        // test: the message must open with the program's name.
        EXPECT_EQ(r.err.rfind("dxfclean-cli: ", 0), 0u) << shown << r.err;
    }
    // Checked once after the loop: several entries name this same output, and none of them may
    // have created it.
    EXPECT_FALSE(std::filesystem::exists(out));
}

TEST(CliProgram, HelpGoesToStandardOutput) {
    TempDir dir;
    // The first element spells out its type because a range-for over a braced list deduces the
    // element type, and the nested braces after it give nothing to deduce from.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--help"}, {"info", "--help"}, {"run", "-h"}, {"optimize", "--help"}}) {
        const auto r = run_cli(args, dir);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out.rfind("Usage: dxfclean-cli", 0), 0u) << r.out;
        EXPECT_EQ(r.err, "");
    }
}

TEST(CliProgram, RunWithoutStepsConvertsJsonExactly) {
    TempDir dir;
    const std::string in = dir.write("in.json", two_paths_json);
    const auto r = run_cli({"run", in, dir.path("out.json")}, dir);
    ASSERT_EQ(r.status, 0) << r.err;
    const auto original = dxfclean::dxf::read_json_file(in);
    const std::string written = clitest::read_file(dir.path("out.json"));
    // Two comparisons are needed: the parsed drawing proves that no coordinate changed on the way,
    // and the text proves that the program writes just what format_json_drawing gives for it.
    EXPECT_EQ(dxfclean::dxf::parse_json_drawing(written, "out.json"), original);
    EXPECT_EQ(written, dxfclean::dxf::format_json_drawing(original));
    EXPECT_EQ(r.out, "wrote " + dir.path("out.json") + ": 2 paths (closed 1, open 1)\n");
}

TEST(CliProgram, ClosedOnlyStep) {
    TempDir dir;
    const std::string in = dir.write("in.json", two_paths_json);
    const auto r = run_cli({"run", "--steps", "closed_only", in, dir.path("out.json")}, dir);
    ASSERT_EQ(r.status, 0) << r.err;
    const auto out = dxfclean::dxf::read_json_file(dir.path("out.json"));
    // ASSERT rather than EXPECT, because the next line indexes the list and would read past its
    // end if no path were left.
    ASSERT_EQ(out.paths.size(), 1u);
    EXPECT_TRUE(out.paths[0].closed);
}

TEST(CliProgram, FailuresNameTheFileAndExitWithOne) {
    TempDir dir;
    const std::string good = dir.write("good.json", two_paths_json);
    const std::string bad = dir.write("bad.json", "{\"paths\": [\n{\"points\": [[1, 2]]]}");
    const std::string missing = dir.path("missing.json");

    // One call with three files: the good one must still be reported on standard output and both
    // others on standard error, so a failure does not hide the results of the rest, while the exit
    // status is 1.
    auto r = run_cli({"info", good, bad, missing}, dir);
    EXPECT_EQ(r.status, 1);
    // The comparison stops at "read in " because the time that follows differs from run to run.
    EXPECT_EQ(r.out.rfind(good + ": 2 paths (closed 1, open 1), 5 points, bbox (0, 0) - (10, 10), read in ", 0), 0u)
        << r.out;
    EXPECT_NE(r.err.find(bad + ": line 2: expected ',' or '}' after a member of a path, found ']'"),
              std::string::npos) << r.err;
    EXPECT_NE(r.err.find("cannot read '" + missing + "': No such file or directory"),
              std::string::npos);

    r = run_cli({"run", bad, dir.path("out.json")}, dir);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(bad + ": line 2:"), std::string::npos) << r.err;

    // None of these folders exists, and run is expected to fail rather than create them.
    const std::string unwritable = dir.path("no/such/folder/out.json");
    r = run_cli({"run", good, unwritable}, dir);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("cannot write " + unwritable + ": "), std::string::npos) << r.err;
    // The listing holds folders as well as files, so it proves that neither failing run left
    // out.json or a part of no/such/folder behind.
    EXPECT_EQ(dir.listing(), (std::vector<std::string>{"bad.json", "good.json"}));
}

// Two squares whose bottom edges lie 5e-7 apart: one overlap when the extents are those of a
// 1000-unit drawing, none for the squares' own 15-unit extents. The open path far away sets the
// drawing's extents as read.
TEST(CliProgram, OverlapDetectionUsesExtentsAsReadUnlessOpenPathsWereDeleted) {
    TempDir dir;
    const std::string in = dir.write(
        "in.json",
        "{\"paths\": [{\"points\": [[0, 0], [10, 0], [10, 10], [0, 10]], \"closed\": true},\n"
        "{\"points\": [[5, 5e-7], [15, 5e-7], [15, 12], [5, 12]], \"closed\": true},\n"
        "{\"points\": [[1000, 1000], [1001, 1000]], \"closed\": false}]}");
    struct Case {
        std::vector<std::string> options;
        std::size_t overlaps;
    };
    // The first two entries differ only in closed_only, which deletes the far open path and
    // shrinks the extents to the squares' own. Extents given by option replace those read, as the
    // third entry shows, but the fifth still finds no overlap: once open paths are deleted, the
    // given 1000 units no longer count. The last one shows that size matters and not position: a
    // box from -1000 to 0 is 1000 wide and gives 1 again.
    const Case cases[] = {
        {{"--steps", "check_overlap"}, 1},
        {{"--steps", "closed_only,check_overlap"}, 0},
        {{"--extents", "0,0,15,15", "--steps", "check_overlap"}, 0},
        {{"--extents", "0,0,15,15", "--steps", "pass1", "--steps", "check_overlap"}, 0},
        {{"--extents", "0,0,1000,1000", "--steps", "closed_only,check_overlap"}, 0},
        {{"--extents", "-1000,0,0,1", "--steps", "check_overlap"}, 1},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"run"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back(in);
        args.push_back(dir.path("out.json"));
        const auto r = run_cli(args, dir);
        ASSERT_EQ(r.status, 0) << r.err;
        const auto out = dxfclean::dxf::read_json_file(dir.path("out.json"));
        // A check that found nothing gives an empty list, which differs from no list at all; the
        // assertion also keeps the next line from dereferencing an empty optional.
        ASSERT_TRUE(out.overlaps.has_value());
        EXPECT_EQ(out.overlaps->size(), c.overlaps) << args[1] << " " << args[2] << " " << args[3];
    }
}

// Coordinates so far out that no grid can index them make the passes fail.
TEST(CliProgram, FailingStepStopsTheRunAndWritesNothing) {
    TempDir dir;
    // Only x is huge; the y values are ordinary. Three paths give the passes something to compare.
    const std::string in = dir.write(
        "far.json", "{\"paths\": [{\"points\": [[1e300, 0], [1e300, 5], [1e300, 9]]},\n"
                    "{\"points\": [[1e300, 10], [1e300, 20]]}, {\"points\": [[1e300, 0], [1e300, 5]]}]}");
    const std::string out = dir.path("out.json");

    // The message is the same for every step but for the cell size, which is 10 in pass4 and 5 in
    // clean.
    const auto reason = [](const char* cell) {
        return "coordinate 1e+300 is too large for the cleanup grid (cell size " + std::string(cell) +
               "): the drawing's coordinates are too large to clean";
    };
    // One line naming the step and the reason; the trace only with --verbose.
    auto r = run_cli({"run", "--steps", "pass1,pass4,pass2", in, out}, dir);
    EXPECT_EQ(r.status, 1);
    // Whole-string equality shows more than the message: pass1 before it reported no error, and
    // pass2 after it left no line of its own.
    EXPECT_EQ(r.err, in + ": step pass4 failed: " + reason("10") + "\n");
    r = run_cli({"run", "--verbose", "--steps", "pass1,pass4,pass2", in, out}, dir);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Traceback: "), std::string::npos);
    EXPECT_NE(r.err.find(in + ": step pass4 failed: " + reason("10") + "\n"), std::string::npos)
        << r.err;

    r = run_cli({"run", "--steps", "clean,check_overlap", in, out}, dir);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, in + ": step clean failed: " + reason("5") + "\n");
    r = run_cli({"run", "--verbose", "--steps", "clean,check_overlap", in, out}, dir);
    EXPECT_EQ(r.status, 1);
    // With --verbose the console line of the cleaning comes first on standard error, so it is
    // matched at position 0 and whatever follows is left open.
    EXPECT_EQ(r.err.rfind("OnClean エラー: " + reason("5") + "\n", 0), 0u) << r.err;
    // All four runs above named this output, so one check at the end covers them.
    EXPECT_FALSE(std::filesystem::exists(out));
}
