#include "dxf/write/svg_writer.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

#include "common/error.hpp"
#include "dxf/units.hpp"

using namespace dxfclean;

namespace {

std::string svg_of(const PathList& paths, double mm_per_unit) {
    std::string out;
    dxf::write_svg(paths, mm_per_unit, [&](std::string_view chunk) { out += chunk; });
    return out;
}

}  // namespace

// The whole document for a small drawing in inches: the y axis flipped by the group and not in
// the numbers, the viewBox the box of the drawn paths (the lone point is left out), the size in
// millimetres, a 0.1 mm stroke, closed black with Z, open red.
TEST(SvgWriter, WritesOnePathPerPolylineInAFlippedGroup) {
    const PathList paths = {{{{0, 0}, {10, 0}, {10, 5.5}}, true},
                            {{{-1.25, 2}, {3, 1e-300}}, false},
                            {{{100, 100}}, false}};
    EXPECT_EQ(svg_of(paths, dxf::millimetres_per_unit(1)),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
              "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"285.75mm\" "
              "height=\"139.7mm\" viewBox=\"-1.25 0 11.25 5.5\">\n"
              "<g transform=\"matrix(1 0 0 -1 0 5.5)\" stroke-width=\"0.003937007874015749\" "
              "stroke-linejoin=\"round\" stroke-linecap=\"round\">\n"
              "<path fill=\"none\" stroke=\"#000000\" d=\"M0 0L10 0L10 5.5Z\"/>\n"
              "<path fill=\"none\" stroke=\"#ff0000\" d=\"M-1.25 2L3 1e-300\"/>\n"
              "</g>\n</svg>\n");
}

// A viewBox without area shows nothing, so a flat or empty drawing gets one unit on that side,
// about the drawing, and the group still maps the drawing onto itself.
TEST(SvgWriter, FlatAndEmptyDrawingsKeepAnArea) {
    struct Case {
        PathList paths;
        const char* head;
    };
    const Case cases[] = {
        {{{{{2, 3}, {8, 3}}, false}},
         "width=\"6mm\" height=\"1mm\" viewBox=\"2 2.5 6 1\">\n<g transform=\"matrix(1 0 0 -1 0 "
         "6)\""},
        {{{{{2, 3}, {2, 3}}, true}},
         "width=\"1mm\" height=\"1mm\" viewBox=\"1.5 2.5 1 1\">\n<g transform=\"matrix(1 0 0 -1 0 "
         "6)\""},
        {{},
         "width=\"1mm\" height=\"1mm\" viewBox=\"-0.5 -0.5 1 1\">\n<g transform=\"matrix(1 0 0 -1 "
         "0 0)\""},
    };
    for (const Case& c : cases)
        EXPECT_NE(svg_of(c.paths, 1.0).find(c.head), std::string::npos) << svg_of(c.paths, 1.0);
}

TEST(SvgWriter, UnitsGiveThePhysicalSize) {
    struct Case {
        std::int64_t insunits;
        double millimetres;
    };
    const Case cases[] = {{0, 1},      {1, 25.4},   {2, 304.8},
                          {4, 1},      {5, 10},     {6, 1000},
                          {9, 0.0254}, {10, 914.4}, {20, 3.0856775814913673e19},
                          {25, 1},     {-1, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(dxf::millimetres_per_unit(c.insunits), c.millimetres) << c.insunits;
}

TEST(SvgWriter, ANumberThatIsNotFiniteWritesNoFile) {
    const std::string target =
        (std::filesystem::temp_directory_path() / "dxfclean-svg-not-finite.svg").string();
    std::filesystem::remove(target);
    const PathList paths = {{{{0, 0}, {std::numeric_limits<double>::infinity(), 1}}, false}};
    try {
        dxf::write_svg_file(target, paths, 1.0);
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()),
                  "cannot write " + target + ": a coordinate is not a finite number");
    }
    EXPECT_FALSE(std::filesystem::exists(target));
}
