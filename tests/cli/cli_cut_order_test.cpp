// The cut order in the batch tool: --cut-order and --direction for optimize, the step "order" of
// run, the "travel" they report, the outputs written in that order, their usage errors, and
// outputs byte for byte as before when neither option is given.

#include <gtest/gtest.h>

#include <regex>

#include <cstdint>

#include "cleanup/order/cut_sense.hpp"
#include "cleanup/order/travel.hpp"
#include "cli_support.hpp"
#include "dxf/import/import.hpp"
#include "json/json_io.hpp"

using clitest::flatten;
using clitest::lines_of;
using clitest::read_file;
using clitest::run_cli;
using clitest::TempDir;
using namespace dxfclean;

namespace {

const std::string real_dir = std::string(DXFCLEAN_SOURCE_DIR) + "/tests/data/real/ezdxf/";

Path square(double x, double y, double side) {
    return {{{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}}, true};
}

// Two parts with a hole each, listed outlines first and far part first.
PathList two_parts() {
    return {square(100, 0, 40), square(0, 0, 40), square(110, 10, 10), square(10, 10, 10)};
}

std::uint64_t fnv1a(const std::string& bytes) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (const unsigned char c : bytes) h = (h ^ c) * 0x100000001b3ull;
    return h;
}

}  // namespace

TEST(CliCutOrder, OptimizeWritesEveryOutputInCutOrderAndReportsTheTravel) {
    TempDir dir;
    const std::string json = dir.write("parts.json", dxf::format_json_drawing({two_parts(), {}, {}}));
    const std::string in = dir.path("parts.dxf");
    ASSERT_EQ(run_cli({"run", json, in}, dir).status, 0);
    const auto r = run_cli({"optimize", "--json", "--cut-order", "--direction", "outer-cw",
                            "--format", "dxf,svg,json", "-o", dir.path("out"), in},
                           dir);
    ASSERT_EQ(r.status, 0) << r.err;
    const PathList out = dxf::read_json_file(dir.path("out/parts[最適化済み].json")).paths;
    ASSERT_EQ(out.size(), 4u);
    // Hole, its part, the other hole, its part; outlines clockwise, holes counter-clockwise.
    const double first_x[] = {10, 0, 110, 100};
    for (std::size_t i = 0; i < 4; ++i) {
        double minx = out[i].points[0].x;
        for (const Point& p : out[i].points) minx = std::min(minx, p.x);
        EXPECT_EQ(minx, first_x[i]) << i;
        EXPECT_EQ(cleanup::twice_signed_area(out[i]) < 0, i % 2 == 1) << i;
    }
    // The DXF lists its entities in the same order, starting where the JSON paths start.
    const PathList dxf = dxf::import_drawing(dir.path("out/parts[最適化済み].dxf")).paths;
    EXPECT_EQ(dxf, out);
    const std::string svg = read_file(dir.path("out/parts[最適化済み].svg"));
    std::size_t at_svg = 0;
    for (const Path& p : out) {
        const std::string move = "d=\"M" + std::to_string(int(p.points[0].x)) + ' ' +
                                 std::to_string(int(p.points[0].y)) + 'L';
        const std::size_t found = svg.find(move, at_svg);
        ASSERT_NE(found, std::string::npos) << move << '\n' << svg;
        at_svg = found;
    }

    const std::string line = lines_of(r.out).at(0);
    const double before = cleanup::travel_length(two_parts(), {0, 0});
    const double after = cleanup::travel_length(out, {0, 0});
    EXPECT_NE(line.find("\"travel\": {\"before\": "), std::string::npos) << line;
    const auto at = line.find("\"travel\"");
    EXPECT_EQ(std::stod(line.substr(line.find("\"before\": ", at) + 10)), before);
    EXPECT_EQ(std::stod(line.substr(line.find("\"after\": ", at) + 9)), after);
    EXPECT_LT(after, before);
}

TEST(CliCutOrder, RunStepOrderAndItsReport) {
    TempDir dir;
    const std::string in = dir.write("parts.json", dxf::format_json_drawing({two_parts(), {}, {}}));
    const auto r = run_cli({"run", "--steps", "order", "--report", dir.path("r.json"), in,
                            dir.path("out.json")},
                           dir);
    ASSERT_EQ(r.status, 0) << r.err;
    const PathList out = dxf::read_json_file(dir.path("out.json")).paths;
    const auto flat = flatten(dir.path("r.json"));
    EXPECT_EQ(flat.at("steps.names"), "order");
    EXPECT_EQ(std::stod(flat.at("travel.before")), cleanup::travel_length(two_parts(), {0, 0}));
    EXPECT_EQ(std::stod(flat.at("travel.after")), cleanup::travel_length(out, {0, 0}));
    // Without --direction every path keeps its sense.
    for (const Path& p : out) EXPECT_GT(cleanup::twice_signed_area(p), 0);
    // A run without the step reports no travel.
    ASSERT_EQ(run_cli({"run", "--steps", "pass1", "--report", dir.path("r2.json"), in,
                       dir.path("out2.json")},
                      dir)
                  .status,
              0);
    EXPECT_EQ(read_file(dir.path("r2.json")).find("travel"), std::string::npos);
}

TEST(CliCutOrder, UsageErrors) {
    TempDir dir;
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"optimize", "--direction", "cw", "x.dxf"},
          std::vector<std::string>{"optimize", "--direction"},
          std::vector<std::string>{"run", "--steps", "order=1", "a.json", "b.json"}}) {
        const auto r = run_cli(args, dir);
        EXPECT_EQ(r.status, 2) << args[1];
    }
    EXPECT_NE(run_cli({"optimize", "--direction", "cw", "x.dxf"}, dir)
                  .err.find("--direction: expected outer-cw or outer-ccw, not \"cw\""),
              std::string::npos);
}

TEST(CliCutOrder, WithoutTheOptionsEveryOutputIsAsBefore) {
    // What optimize wrote for these files before the cut order existed.
    struct Case {
        const char* file;
        std::uint64_t dxf, svg, json;
    };
    const Case cases[] = {
        {"forms", 0x823bb8cc8ca55ed8ull, 0xf91bbc252707b5e8ull, 0xdd956d259b91d9ecull},
        {"r12_lines_circles_arcs", 0x5c0ae15ee8e02ce4ull, 0x65e49ebf3af36429ull,
         0x95de6ff414dc32dfull},
        {"1_polylines", 0x05b9ae0dd8c68bd2ull, 0xa23f9c11b895a2b9ull, 0x8d0c563e027d1db7ull},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const auto r = run_cli({"optimize", "--json", "--format", "dxf,svg,json", "-o",
                                dir.path("out"), real_dir + c.file + ".dxf"},
                               dir);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out.find("travel"), std::string::npos);
        EXPECT_EQ(r.out.find("\"order\""), std::string::npos);
        const std::string base = dir.path("out/") + c.file + "[最適化済み].";
        EXPECT_EQ(fnv1a(read_file(base + "dxf")), c.dxf);
        EXPECT_EQ(fnv1a(read_file(base + "svg")), c.svg);
        // The interchange format has since gained each path's layer and colour; without them it
        // is what it was.
        const std::regex style(R"(, "layer": "([^"\\]|\\.)*", "color": ("#[0-9a-f]{6}"|[0-9]+))");
        EXPECT_EQ(fnv1a(std::regex_replace(read_file(base + "json"), style, "")), c.json);
    }
}
