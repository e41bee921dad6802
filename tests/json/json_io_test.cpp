/*
 * Checks that a drawing written as JSON reads back the same, that loose but valid text is
 * accepted, and that malformed text is refused with a message naming the place. Most checks pair
 * format_json_drawing with parse_json_drawing in memory; the file functions are tried in a
 * temporary folder. The second argument of the parser is the name that its error messages start
 * with. Paths refer to layers and colours by a style number, which means something only together
 * with the drawing's own style table, so the tests look both up through that table.
 */
#include "json/json_io.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "../cli/cli_support.hpp"
#include "common/error.hpp"

using namespace dxfclean;
using dxf::JsonDrawing;

namespace {

// Comparing doubles with == takes -0.0 for 0.0; comparing their bit patterns does not.
std::uint64_t bits(double v) { return std::bit_cast<std::uint64_t>(v); }

// Doubles that are hard to print: extremes, subnormals, negative zero, values between
// neighbouring decimal forms, and random bit patterns.
std::vector<double> tricky_numbers() {
    using L = std::numeric_limits<double>;
    // 9007199254740993 is 2^53 + 1, halfway between two doubles, so the literal itself is already
    // rounded. 1e23 has no exact double either, and a printer with too few digits would return a
    // neighbour of it.
    std::vector<double> v = {0.0,         -0.0,        L::denorm_min(), -L::denorm_min(),
                             L::min(),    L::max(),    L::lowest(),     L::epsilon(),
                             0.1,         1.0 / 3.0,   1e23,            9007199254740993.0,
                             2.5e-308,    123456.789,  -1e-300,         5e-324};
    std::mt19937_64 rng(20240611);
    while (v.size() < 4000) {
        // Random bits spread over the whole range of exponents, where a uniform distribution would
        // give mostly large values. Infinities and NaN are dropped because the writer refuses
        // them.
        const double d = std::bit_cast<double>(rng());
        if (std::isfinite(d)) v.push_back(d);
    }
    return v;
}

}  // namespace

TEST(JsonDrawing, RoundTripIsBitExact) {
    const std::vector<double> numbers = tricky_numbers();
    JsonDrawing drawing;
    // Four numbers make one path of two points, so 4000 numbers give 1000 paths; i / 4 is the
    // index of the path, and even ones are closed.
    for (std::size_t i = 0; i + 3 < numbers.size(); i += 4) {
        Path path;
        path.points = {{numbers[i], numbers[i + 1]}, {numbers[i + 2], numbers[i + 3]}};
        path.closed = (i / 4) % 2 == 0;
        drawing.paths.push_back(path);
    }
    drawing.paths.push_back({});  // a path without points survives too
    // The span holds the largest and the lowest double, epsilon and a negative zero, so overlaps
    // are tested as hard as points.
    drawing.overlaps = std::vector<OverlapSpan>{{{numbers[5], numbers[6]}, {numbers[7], -0.0}}};

    const JsonDrawing back = dxf::parse_json_drawing(dxf::format_json_drawing(drawing), "t.json");
    // The sizes are asserted, not just expected, because the loops below index both drawings with
    // the same counters.
    ASSERT_EQ(back.paths.size(), drawing.paths.size());
    for (std::size_t i = 0; i < back.paths.size(); ++i) {
        ASSERT_EQ(back.paths[i].closed, drawing.paths[i].closed);
        ASSERT_EQ(back.paths[i].points.size(), drawing.paths[i].points.size());
        for (std::size_t k = 0; k < back.paths[i].points.size(); ++k) {
            ASSERT_EQ(bits(back.paths[i].points[k].x), bits(drawing.paths[i].points[k].x));
            ASSERT_EQ(bits(back.paths[i].points[k].y), bits(drawing.paths[i].points[k].y));
        }
    }
    ASSERT_TRUE(back.overlaps.has_value());
    EXPECT_EQ(bits(back.overlaps->at(0).end.y), bits(-0.0));
    EXPECT_EQ(back, drawing);
}

TEST(JsonDrawing, OverlapsOnlyWhenPresent) {
    JsonDrawing drawing;
    drawing.paths.push_back({{{0, 0}, {10, 0}, {10, 10}}, true});
    // The whole text is fixed: one path to a line, whole numbers without a decimal point, layer
    // and colour written even when they are the defaults, and no "overlaps" member when the list
    // is absent.
    EXPECT_EQ(dxf::format_json_drawing(drawing),
              "{\"paths\": [\n{\"points\": [[0, 0], [10, 0], [10, 10]], \"closed\": true, \"layer\": \"0\", \"color\": 7}\n]}\n");
    // An empty list differs from an absent one: "looked for and none found" must not come back as
    // "not given".
    drawing.overlaps.emplace();
    EXPECT_EQ(dxf::parse_json_drawing(dxf::format_json_drawing(drawing), "t.json"), drawing);
    drawing.overlaps.reset();
    EXPECT_EQ(dxf::parse_json_drawing(dxf::format_json_drawing(drawing), "t.json"), drawing);
}

TEST(JsonDrawing, AcceptsLooseButValidInput) {
    // Covers a byte order mark, mixed line ends and tabs, an unknown member with nested values and
    // a surrogate pair, and "closed" placed before "points". The parser has to skip the unknown
    // value correctly to find "paths" behind it.
    const std::string text =
        "\xEF\xBB\xBF {\"version\": {\"k\": [1, true, null, -0.5e+3, \"a\\u00e9\\ud83d\\ude00\\n\"]},\r\n"
        "\t\"paths\" : [ {\"name\": \"x\", \"points\": [ [ 1 , 2 ] , [3E2, -4.5e-1] ] } ,\n"
        "{\"closed\": false, \"points\": []}]}\n\n";
    const JsonDrawing d = dxf::parse_json_drawing(text, "t.json");
    ASSERT_EQ(d.paths.size(), 2u);
    // 3E2 is 300 and -4.5e-1 is -0.45: both cases of the exponent letter and either sign are read.
    EXPECT_EQ(d.paths[0], (Path{{{1, 2}, {300, -0.45}}, false}));  // "closed" missing: open
    EXPECT_FALSE(d.overlaps.has_value());
}

TEST(JsonDrawing, ErrorsNameFileLineAndProblem) {
    struct Case {
        std::string text;
        std::string message;
    };
    // The nesting sits in a member the drawing does not use. Skipping it must end at a depth
    // limit, as a recursive parser without one could run out of stack.
    const std::string deep = "{\"x\": " + std::string(5000, '[') + std::string(5000, ']') + "}";
    const Case cases[] = {
        {"{\"paths\":[{\"points\":[[0,0],\n[10,0]}]}",
         "t.json: line 2: expected ',' or ']' after a point, found '}'"},
        {"", "t.json: line 1: expected '{' at the start of the drawing, found the end of the text"},
        {"{\"paths\": [], }", "t.json: line 1: expected a member name in quotes, found '}'"},
        {"{\"paths\": [{\"points\": [[0]]}]}",
         "t.json: line 1: expected ',' after the x coordinate of a point, found ']'"},
        {"{\"paths\": [{\"points\": [[0, 0, 0]]}]}",
         "t.json: line 1: expected ']' after the y coordinate (a point is [x, y]), found ','"},
        {"{\"paths\": [{\"points\": [], \"closed\": 1}]}",
         "t.json: line 1: expected true or false for \"closed\", found a number"},
        {"{\"paths\": [{\"points\": [[NaN, 0]]}]}",
         "t.json: line 1: expected the x coordinate of a point, found 'NaN'"},
        {"{\"paths\": [{\"points\": [[1, 2]", "t.json: line 1: expected ',' or ']' after a point, found the end of the text"},
        {"{\"paths\": [{\"points\": [[01, 0]]}]}",
         "t.json: line 1: malformed number: no digit may follow a leading zero"},
        {"{\"paths\": [{\"points\": [[1., 0]]}]}",
         "t.json: line 1: malformed number: digits must follow '.'"},
        {"{\"paths\": [{\"points\": [[1e999, 0]]}]}", "t.json: line 1: number out of range: 1e999"},
        {"{\"paths\": [{\"closed\": true}]}", "t.json: line 1: a path has no \"points\""},
        {"{\n\"paths\": [],\n\"paths\": []}", "t.json: line 3: duplicate member \"paths\""},
        {"{}", "t.json: line 1: the drawing has no \"paths\""},
        {"{\"paths\": []} x", "t.json: line 1: expected the end of the text, found 'x'"},
        {"{\"paths\": [], \"s\": \"abc", "t.json: line 1: unterminated string"},
        {"{\"paths\": [], \"s\": \"\\q\"}", "t.json: line 1: invalid escape sequence in a string"},
        {deep, "t.json: line 1: values nested too deeply"},
    };
    for (const Case& c : cases) {
        try {
            dxf::parse_json_drawing(c.text, "t.json");
            // Without this a text that is wrongly accepted would pass unnoticed, since no
            // exception means no comparison. The cut to 60 characters keeps the 10000 brackets of
            // the deep case out of the log.
            ADD_FAILURE() << "accepted: " << c.text.substr(0, 60);
        } catch (const Error& e) {
            EXPECT_EQ(e.what(), c.message) << c.text.substr(0, 60);
        }
    }
}

TEST(JsonDrawing, NonFiniteCoordinateIsNotWritten) {
    JsonDrawing drawing;
    drawing.paths.push_back({{{0, std::numeric_limits<double>::infinity()}}, false});
    // JSON has no spelling for infinity or NaN, so the writer throws rather than produce text that
    // its own parser would reject.
    EXPECT_THROW(dxf::format_json_drawing(drawing), Error);
}

TEST(JsonDrawing, FileWriteReplacesInOneStepAndLeavesNoTemporaryFile) {
    clitest::TempDir dir;
    // The target already exists with other content, so the write has to replace a file and not
    // merely create one.
    const std::string target = dir.write("d.json", "old");
    JsonDrawing drawing;
    drawing.paths.push_back({{{1, 2}, {3, 4}}, true});
    dxf::write_json_file(target, drawing);
    EXPECT_EQ(dxf::read_json_file(target), drawing);
    EXPECT_EQ(dir.listing(), std::vector<std::string>{"d.json"});

    // A folder in the way of the target: the write fails, names the file, leaves nothing.
    const std::string blocked = dir.path("sub");
    // The folder has a folder of its own inside, so the last listing also shows that the failed
    // write left its contents alone.
    std::filesystem::create_directories(blocked + "/x");
    try {
        dxf::write_json_file(blocked, drawing);
        ADD_FAILURE() << "write over a folder succeeded";
    } catch (const Error& e) {
        // Just the start of the message is compared; the reason after the colon is left open.
        EXPECT_NE(std::string(e.what()).find("cannot write " + blocked + ": "), std::string::npos);
    }
    EXPECT_EQ(dir.listing(), (std::vector<std::string>{"d.json", "sub", "sub/x"}));
}

TEST(JsonDrawing, LayersAndColoursSurviveAWriteAndARead) {
    JsonDrawing drawing;
    // add_layer returns the layer's number, and style_of turns a layer and a colour into the style
    // number that a path stores.
    const std::uint32_t cut = drawing.styles.add_layer("cut", Layer{"Cut \"outer\"", Color::index(1)});
    const std::uint32_t engrave = drawing.styles.add_layer("tracé", Layer{"tracé", Color::rgb(0x12ab3f)});
    // The third style puts colour 255 on a layer whose own colour is 1, so a path's colour must be
    // kept apart from its layer's. Style 0 needs no entry: it is layer "0" in colour 7.
    const std::uint32_t styles[] = {drawing.styles.style_of(cut, Color::index(1)),
                                    drawing.styles.style_of(engrave, Color::rgb(0x12ab3f)),
                                    drawing.styles.style_of(cut, Color::index(255)), 0};
    for (std::uint32_t s : styles) drawing.paths.push_back({{{0, 0}, {1, double(s)}}, false, s});
    const std::string text = dxf::format_json_drawing(drawing);
    // Quotes in a name are escaped, an indexed colour is a bare number and an RGB colour a string
    // of six hex digits; the accented letter is written as it is, not as an escape.
    EXPECT_NE(text.find("\"layer\": \"Cut \\\"outer\\\"\", \"color\": 1}"), std::string::npos);
    EXPECT_NE(text.find("\"layer\": \"tracé\", \"color\": \"#12ab3f\"}"), std::string::npos);
    EXPECT_NE(text.find("\"layer\": \"0\", \"color\": 7}"), std::string::npos);
    const JsonDrawing back = dxf::parse_json_drawing(text, "t.json");
    EXPECT_EQ(back, drawing);
    // Writing the result again must give the same text, which would also show a difference that
    // the comparison above does not look at.
    EXPECT_EQ(dxf::format_json_drawing(back), text);
}

TEST(JsonDrawing, PathsWithoutLayerOrColourAreOnLayerZeroInColourSeven) {
    const JsonDrawing back = dxf::parse_json_drawing(
        R"({"paths": [{"points": [[0, 0], [1, 0]]},
                      {"points": [[0, 0], [1, 0]], "layer": "CUT"},
                      {"points": [[0, 0], [1, 0]], "color": "#FF0000"},
                      {"points": [[0, 0], [1, 0]], "layer": "cut", "color": 3}]})",
        "t.json");
    ASSERT_EQ(back.paths.size(), 4u);
    EXPECT_EQ(back.paths[0].style, 0u);
    EXPECT_EQ(back.styles.layer_of(back.paths[1]).name, "CUT");
    // The second path names a layer but no colour and still gets 7; the third is the reverse case.
    // Layer and colour fall back separately.
    EXPECT_EQ(back.styles.color_of(back.paths[1]), Color::index(7));
    EXPECT_EQ(back.styles.layer_of(back.paths[2]).name, "0");
    // Capital hex digits are accepted on reading.
    EXPECT_EQ(back.styles.color_of(back.paths[2]), Color::rgb(0xff0000));
    // Layer names compare without case: the first spelling is the layer's.
    EXPECT_EQ(back.styles.layer_of(back.paths[3]).name, "CUT");
    EXPECT_EQ(back.styles.color_of(back.paths[3]), Color::index(3));
    // Indexed colours run from 1 to 255, so 0 and 256 are the nearest values outside. The others
    // are a fraction, a colour name and a hex form with five digits instead of six; each is an
    // error and none falls back to colour 7.
    for (const char* bad : {R"("color": 0)", R"("color": 256)", R"("color": 1.5)",
                            R"("color": "red")", R"("color": "#12345")"}) {
        const std::string text =
            std::string(R"({"paths": [{"points": [[0, 0], [1, 0]], )") + bad + "}]}";
        EXPECT_THROW(dxf::parse_json_drawing(text, "t.json"), Error) << bad;
    }
}
