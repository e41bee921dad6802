// "optimize --format": SVG and JSON beside or instead of DXF, checked by readers of their own:
// python3's XML parser against the JSON of the same run, and rsvg-convert, which must render it.

#include <gtest/gtest.h>

#include <filesystem>

#include "cli_support.hpp"

using clitest::run_cli;
using clitest::run_shell;
using clitest::TempDir;

namespace {

// The mark goes between the input's stem and the extension of each output, as in forms[最適化済み].svg.
const std::string mark = "[最適化済み]";
const std::string real_dir = std::string(DXFCLEAN_SOURCE_DIR) + "/tests/data/real/ezdxf/";

// Wraps a path for the shell commands below. The brackets of the mark are pattern characters to a
// shell, so an unquoted name would be open to expansion. A single quote inside s would end the
// quoting early, so paths must not hold one.
std::string quoted(const std::string& s) {
    return "'" + s + "'";
}

}  // namespace

TEST(CliFormats, SvgMatchesTheJsonOfTheSameRunAndRenders) {
    struct Case {
        const char* name;
        const char* millimetres_per_unit;  // from the file's $INSUNITS
        const char* check;                 // what the independent reader reports
    };
    // The two drawings use different units, so the scale handed to the reader differs: one unit is
    // 1000 mm in the first and 1 mm in the second.
    const Case cases[] = {{"1_polylines", "1000", "paths 10 closed 8\n"},  // metres
                          {"forms", "1", "paths 40 closed 40\n"}};         // millimetres
    TempDir dir;
    // The option is given twice and svg is named in both lists. The lists add up, in the order of
    // first mention and without repeats: svg, json, dxf.
    std::vector<std::string> args = {"optimize", "--format", "svg,json",     "--format",
                                     "dxf,svg",  "-o",       dir.path("out")};
    for (const Case& c : cases) args.push_back(real_dir + c.name + ".dxf");
    const auto r = run_cli(args, dir);
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string base = dir.path("out/") + c.name + mark;
        // The match starts at the " s" that ends the seconds and runs to the line break, so an
        // extra or repeated output would fail it.
        EXPECT_NE(r.out.find(" s -> " + base + ".svg, " + base + ".json, " + base + ".dxf\n"),
                  std::string::npos)
            << r.out;
        EXPECT_TRUE(std::filesystem::exists(base + ".dxf"));
        const auto check = run_shell(
            std::string(DXFCLEAN_PYTHON) + " " +
            quoted(std::string(DXFCLEAN_SOURCE_DIR) + "/tests/cli/svg_check.py") + " " +
            quoted(base + ".svg") + " " + quoted(base + ".json") + " " + c.millimetres_per_unit);
        EXPECT_EQ(check.status, 0) << check.out;
        EXPECT_EQ(check.out, c.check);
        const auto render = run_shell("rsvg-convert -w 400 -a -o " + quoted(base + ".png") + " " +
                                      quoted(base + ".svg"));
        EXPECT_EQ(render.status, 0) << render.out;
        // P is no hexadecimal digit, so the escape ends after 89 and the literal is the first four
        // bytes of the PNG signature.
        EXPECT_TRUE(clitest::read_file(base + ".png").starts_with("\x89PNG"));
    }
}

TEST(CliFormats, JsonLineListsEveryOutputAndUnknownFormatsAreRefused) {
    TempDir dir;
    const std::string in = real_dir + "forms.dxf";
    auto r = run_cli({"optimize", "--json", "--format=json,svg", "-o", dir.path("o"), in}, dir);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string json = dir.path("o/forms" + mark + ".json");
    const std::string svg = dir.path("o/forms" + mark + ".svg");
    // "output" holds the first of the outputs, here the JSON because json is named first, and
    // "outputs" holds them all in the order asked for.
    EXPECT_NE(r.out.find("\"output\": \"" + json + "\", \"outputs\": [\"" + json + "\", \"" + svg +
                         "\"], "),
              std::string::npos)
        << r.out;
    // Naming formats replaces the default, so no DXF appears unless dxf is among them.
    EXPECT_FALSE(std::filesystem::exists(dir.path("o/forms" + mark + ".dxf")));

    // An unknown name, an empty list, an empty item between commas and a name in capitals are all
    // refused with status 2.
    for (const char* bad : {"pdf", "", "dxf,,svg", "DXF"}) {
        r = run_cli({"optimize", "--format", bad, in}, dir);
        EXPECT_EQ(r.status, 2) << bad;
        EXPECT_NE(r.err.find("--format: expected dxf, svg or json"), std::string::npos) << r.err;
    }
}
