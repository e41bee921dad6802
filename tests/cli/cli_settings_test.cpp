// The user's own settings of the batch tool: --gap (the largest gap joining and closing bridge),
// --tolerance (in place of the one derived from the drawing's size), their usage errors, and the
// values used as the JSON lines and reports state them.

#include <gtest/gtest.h>

#include "cli_support.hpp"
#include "dxf/export.hpp"
#include "json/json_io.hpp"

using clitest::expect_holds;
using clitest::flatten;
using clitest::lines_of;
using clitest::run_cli;
using clitest::TempDir;
using namespace dxfclean;

namespace {

// A square of side 10 drawn as one open path whose ends lie `gap` apart.
PathList square_with_gap(double gap) {
    return {{{{0, gap}, {0, 10}, {10, 10}, {10, 0}, {0, 0}}, false}};
}

std::string write_json(const TempDir& dir, const std::string& name, const PathList& paths) {
    return dir.write(name, dxf::format_json_drawing({paths, std::nullopt, {}}));
}

PathList read_paths(const std::string& path) {
    return dxf::read_json_file(path).paths;
}

}  // namespace

TEST(CliSettings, GapDecidesWhichGapsJoiningAndClosingBridge) {
    struct Case {
        double gap_in_drawing;
        std::vector<std::string> options;
        bool closed;
    };
    const Case cases[] = {
        {3, {}, false},  {3, {"--gap", "5"}, true},      {3, {"--gap=3"}, true},
        {1.5, {}, true}, {1.5, {"--gap", "0.5"}, false}, {1.5, {"--gap", "2"}, true},
    };
    TempDir dir;
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        const Case& c = cases[k];
        const std::string in = write_json(dir, "in.json", square_with_gap(c.gap_in_drawing));
        std::vector<std::string> args = {"run", "--steps", "clean"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.insert(args.end(), {in, dir.path("out.json")});
        const auto r = run_cli(args, dir);
        ASSERT_EQ(r.status, 0) << "case " << k << ": " << r.err;
        const PathList out = read_paths(dir.path("out.json"));
        ASSERT_EQ(out.size(), 1u) << "case " << k;
        EXPECT_EQ(out[0].closed, c.closed) << "case " << k;
    }
}

// Two halves of a square, 0.5 apart at the top and 3 apart at the left: the top joins at a
// quarter of the gap, which lets the stages go on; the chain closes when the gap reaches 3.
TEST(CliSettings, OptimizeJoinsAndClosesWithinTheGapGiven) {
    TempDir dir;
    const PathList halves = {{{{0, 0}, {10, 0}, {10, 10}}, false},
                             {{{10, 10.5}, {0, 10.5}, {0, 3}}, false}};
    const std::string in = dir.path("halves.dxf");
    dxf::export2dxf(in, halves);
    for (const auto& [gap, paths, closed] :
         {std::tuple{"0.4", "2", "0"}, std::tuple{"2", "1", "0"}, std::tuple{"4", "1", "1"},
          std::tuple{"8", "1", "1"}}) {
        const auto r =
            run_cli({"optimize", "--json", "--gap", gap, "-o", dir.path("out"), in}, dir);
        ASSERT_EQ(r.status, 0) << r.err;
        const auto lines = lines_of(r.out);
        ASSERT_EQ(lines.size(), 1u) << r.out;
        expect_holds(flatten(dir.write("line.json", lines[0])),
                     {{"paths_after", paths}, {"closed", closed}, {"gap", gap}}, lines[0]);
    }
}

// Two 50-unit lines 0.3 apart trace the same course within a tolerance of 0.5, not within the
// 0.005 derived from the drawing's size.
TEST(CliSettings, ToleranceReplacesTheDerivedOne) {
    TempDir dir;
    const std::string in =
        write_json(dir, "in.json", {{{{0, 0}, {50, 0}}, false}, {{{0, 0.3}, {50, 0.3}}, false}});
    for (const auto& [options, paths] :
         {std::pair{std::vector<std::string>{}, 2u},
          std::pair{std::vector<std::string>{"--tolerance", "0.5"}, 1u},
          std::pair{std::vector<std::string>{"--tolerance", "0.2"}, 2u}}) {
        std::vector<std::string> args = {"run", "--steps", "pass2"};
        args.insert(args.end(), options.begin(), options.end());
        args.insert(args.end(), {in, dir.path("out.json")});
        const auto r = run_cli(args, dir);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(read_paths(dir.path("out.json")).size(), paths) << args[3];
    }
}

TEST(CliSettings, DistancesMustBeFiniteNumbersAboveZero) {
    TempDir dir;
    const std::string in = write_json(dir, "in.json", square_with_gap(1));
    const std::string out = dir.path("out.json");
    for (const std::string option : {"--gap", "--tolerance"}) {
        for (const std::string value :
             {"0", "-1", "-0", "nan", "inf", "1e999", "abc", "", "2mm", " 2", "0x10"}) {
            for (const bool optimize : {false, true}) {
                const std::vector<std::string> args =
                    optimize ? std::vector<std::string>{"optimize", option, value, in}
                             : std::vector<std::string>{"run", option, value, in, out};
                const auto r = run_cli(args, dir);
                const std::string shown = args[0] + " " + option + " '" + value + "'";
                EXPECT_EQ(r.status, 2) << shown << ": " << r.err;
                EXPECT_NE(r.err.find(option + ": "), std::string::npos) << shown << ": " << r.err;
                EXPECT_NE(r.err.find("\"" + value + "\""), std::string::npos)
                    << shown << ": " << r.err;
            }
        }
    }
    EXPECT_FALSE(std::filesystem::exists(out));
    EXPECT_EQ(run_cli({"run", "--gap"}, dir).status, 2);
}

// The values used, also for the defaults: the derived tolerance of a 40 × 10 drawing is 0.004;
// the unit comes from a DXF file's $INSUNITS and is left out for the interchange format.
TEST(CliSettings, JsonLinesAndReportsStateTheValuesUsed) {
    TempDir dir;
    const PathList drawing = {{{{0, 0}, {40, 0}, {40, 10}, {0, 10}}, true}};
    const std::string inches = dir.path("inches.dxf");
    dxf::export2dxf(inches, drawing, 1);
    const std::string json_in = write_json(dir, "in.json", drawing);
    struct Case {
        std::vector<std::string> args;
        clitest::Flat expected;
        bool has_unit;
    };
    const Case cases[] = {
        {{"optimize", "--json", "-o", dir.path("o1"), inches},
         {{"tolerance", "0.004"}, {"gap", "2"}, {"unit", "\"in\""}},
         true},
        {{"optimize", "--json", "--tolerance", "0.25", "--gap", "7.5", "-o", dir.path("o2"),
          inches},
         {{"tolerance", "0.25"}, {"gap", "7.5"}, {"unit", "\"in\""}},
         true},
        {{"run", "--report", dir.path("r1.json"), inches, dir.path("r1.dxf")},
         {{"tolerance", "0.004"}, {"gap", "2"}, {"unit", "\"in\""}},
         true},
        {{"run", "--tolerance", "1e-3", "--report", dir.path("r2.json"), json_in,
          dir.path("r2.json.out.json")},
         {{"tolerance", "0.001"}, {"gap", "2"}},
         false},
    };
    for (const Case& c : cases) {
        const auto r = run_cli(c.args, dir);
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string text = c.args[0] == "optimize"
                                     ? dir.write("line.json", lines_of(r.out).at(0))
                                     : c.args[c.args.size() - 3];
        const clitest::Flat flat = flatten(text);
        expect_holds(flat, c.expected, c.args[0] + " " + c.args[1]);
        EXPECT_EQ(flat.count("unit"), c.has_unit ? 1u : 0u) << c.args[1];
    }
}
