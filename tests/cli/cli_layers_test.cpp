// The layer options of the batch tool: choosing layers, cleaning layer by layer, saving with
// layers, checking only some layers for open paths, and what info says.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cli_support.hpp"

using clitest::run_cli;
using clitest::run_shell;
using clitest::TempDir;

namespace {

std::string quoted(const std::string& s) {
    return "'" + s + "'";
}

// Builds DXF text from pairs of group code and value, each on a line of its own. Codes may repeat
// and their order counts, which is why this takes a list and not a map: a polyline repeats 10 and
// 20 for each vertex.
std::string tags(std::initializer_list<std::pair<int, std::string>> list) {
    std::string out;
    for (const auto& [code, value] : list) out += std::to_string(code) + "\n" + value + "\n";
    return out;
}

// One record of the layer table. A negative color means that the layer is off. The text in extra
// comes last and still belongs to this record, because only the next code 0 starts another.
std::string layer(const std::string& name, const std::string& color, const std::string& extra = "") {
    return tags({{0, "LAYER"}, {2, name}, {70, "0"}, {62, color}}) + extra;
}

// A cut square 0..100 on CUT (red), an engraving line on ENGRAVE (blue) lying on its bottom edge,
// an open engraving mark in its own colour (green, 3), a line on the off layer "construction",
// and a true-coloured line on "Tracé" (layer true colour 0x123456).
std::string drawing() {
    // Code 70 gives the number of layer records, so it goes with the five calls of layer() below.
    // 1193046 is 0x123456 in decimal, the true colour that stands beside index 2 on "Tracé".
    const std::string table =
        tags({{0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"}, {2, "LAYER"}, {70, "5"}}) +
        layer("0", "7") + layer("CUT", "1") + layer("ENGRAVE", "5") +
        layer("construction", "-3") + layer("Tracé", "2", tags({{420, "1193046"}})) +
        tags({{0, "ENDTAB"}, {0, "ENDSEC"}});
    std::string entities = tags({{0, "SECTION"}, {2, "ENTITIES"}});
    // Code 90 is the vertex count and 70 with value 1 closes the outline, so four corners are
    // enough and the first is not repeated.
    entities += tags({{0, "LWPOLYLINE"}, {8, "CUT"}, {90, "4"}, {70, "1"}, {10, "0"}, {20, "0"},
                      {10, "100"}, {20, "0"}, {10, "100"}, {20, "100"}, {10, "0"}, {20, "100"}});
    // The layer is written in small letters here but as "ENGRAVE" in the table. The tests expect
    // the table's spelling in the output, so the names must match without regard to case. With no
    // code 62 the line takes the layer's colour, 5.
    entities += tags({{0, "LINE"}, {8, "engrave"}, {10, "20"}, {20, "0"}, {11, "60"}, {21, "0"}});
    entities += tags({{0, "LINE"}, {8, "ENGRAVE"}, {62, "3"}, {10, "30"}, {20, "50"}, {11, "60"},
                      {21, "50"}});
    entities += tags({{0, "LINE"}, {8, "construction"}, {10, "0"}, {20, "0"}, {11, "100"},
                      {21, "100"}});
    // The capital É checks that matching without regard to case also works outside ASCII: the
    // tests expect this line on "Tracé".
    entities += tags({{0, "LINE"}, {8, "TRACÉ"}, {10, "200"}, {20, "0"}, {11, "300"}, {21, "0"}});
    return tags({{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1024"}, {0, "ENDSEC"}}) +
           table + entities + tags({{0, "ENDSEC"}, {0, "EOF"}});
}

const std::string mark = "[最適化済み]";

// Cleans the same drawing twice, first as a whole and then layer by layer. Of its five entities
// one is on the off layer, which leaves the four paths counted before cleaning.
TEST(CliLayers, ByLayerKeepsAnEngravingLineOnACutOutline) {
    TempDir dir;
    const std::string in = dir.write("part.dxf", drawing());
    const auto plain = run_cli({"optimize", "--json", "--format", "json", in}, dir);
    ASSERT_EQ(plain.status, 0) << plain.err;
    // The line on the square's edge is covered and removed; the off layer stays out.
    EXPECT_NE(plain.out.find("\"paths_before\": 4"), std::string::npos) << plain.out;
    EXPECT_NE(plain.out.find("\"hidden\": {\"construction\": 1}"), std::string::npos) << plain.out;
    const std::string json = clitest::read_file(dir.path("part" + mark + ".json"));
    // Colour tells the two engraving lines apart: the one on the square's edge has the layer's 5,
    // the free one its own 3. Only the first may vanish.
    EXPECT_EQ(json.find("\"layer\": \"ENGRAVE\", \"color\": 5"), std::string::npos) << json;
    EXPECT_NE(json.find("\"layer\": \"ENGRAVE\", \"color\": 3"), std::string::npos) << json;

    // This run writes to the same name as the first, so the JSON of the first had to be read
    // before it.
    const auto by_layer = run_cli({"optimize", "--by-layer", "--format", "json", in}, dir);
    ASSERT_EQ(by_layer.status, 0) << by_layer.err;
    const std::string kept = clitest::read_file(dir.path("part" + mark + ".json"));
    // The line must come back whole, from x 20 to 60 on the bottom edge, because the square that
    // covers it is on another layer.
    EXPECT_NE(kept.find("[[20, 0], [60, 0]], \"closed\": false, \"layer\": \"ENGRAVE\", \"color\": 5"),
              std::string::npos)
        << kept;
    // Layers in the order of their first path: CUT, ENGRAVE, Tracé.
    EXPECT_LT(kept.find("\"CUT\""), kept.find("\"ENGRAVE\""));
    EXPECT_LT(kept.find("\"ENGRAVE\""), kept.find("\"Tracé\""));
}

// Each case checks both sides of the choice: the counts of paths left out, in the tool's JSON
// line, and the layers that remain in the output file.
TEST(CliLayers, ChoosingLayers) {
    TempDir dir;
    const std::string in = dir.write("part.dxf", drawing());
    struct Case {
        std::vector<std::string> options;
        std::string excluded;  // in the JSON line
        std::vector<std::string> layers_left;
    };
    // Patterns ignore case and names are reported as the table spells them. The off layer is never
    // counted as excluded, since it is hidden already. In the third case CUT fails the first
    // option and is named by the second, yet its one path is counted once. In the last, a hidden
    // layer must be both included and chosen to be written.
    const Case cases[] = {
        {{"--layers", "cut"}, "\"excluded\": {\"ENGRAVE\": 2, \"Tracé\": 1}", {"CUT"}},
        {{"--exclude-layers", "eng*,tr?cé"}, "\"excluded\": {\"ENGRAVE\": 2, \"Tracé\": 1}",
         {"CUT"}},
        // "é" is no "e".
        {{"--layers", "*E*", "--exclude-layers", "CUT"},
         "\"excluded\": {\"CUT\": 1, \"Tracé\": 1}", {"ENGRAVE"}},
        {{"--include-hidden", "--layers", "CONSTRUCTION"},
         "\"excluded\": {\"CUT\": 1, \"ENGRAVE\": 2, \"Tracé\": 1}", {"construction"}},
    };
    for (const Case& c : cases) {
        // All cases write the same output name, so each run replaces the JSON of the one before,
        // and the file has to be read within the loop.
        std::vector<std::string> args = {"optimize", "--json", "--by-layer", "--format", "json"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back(in);
        const auto r = run_cli(args, dir);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find(c.excluded), std::string::npos) << r.out;
        const std::string json = clitest::read_file(dir.path("part" + mark + ".json"));
        // All four names are tried, so a layer that should be gone is checked as well as one that
        // should be there. The copy into a string is needed for the concatenation below.
        for (const std::string name : {"CUT", "ENGRAVE", "Tracé", "construction"}) {
            const bool expected =
                std::find(c.layers_left.begin(), c.layers_left.end(), name) != c.layers_left.end();
            EXPECT_EQ(json.find("\"layer\": \"" + name + "\"") != std::string::npos, expected)
                << name << "\n" << json;
        }
    }
    // The comma at the end leaves an empty pattern, which is refused as a usage error with status
    // 2.
    const auto bad = run_cli({"optimize", "--layers", "CUT,", in}, dir);
    EXPECT_EQ(bad.status, 2);
}

TEST(CliLayers, KeepLayersWritesLayersAndColoursThatEzdxfReadsBack) {
    TempDir dir;
    const std::string in = dir.write("part.dxf", drawing());
    const auto r = run_cli({"optimize", "--by-layer", "--keep-layers", "--format", "dxf,svg", in}, dir);
    ASSERT_EQ(r.status, 0) << r.err;
    const auto check = run_shell(
        std::string(DXFCLEAN_PYTHON) + " " +
        quoted(std::string(DXFCLEAN_SOURCE_DIR) + "/tests/cli/layers_check.py") + " " +
        quoted(dir.path("part" + mark + ".dxf")) + " " + quoted(dir.path("part" + mark + ".svg")));
    ASSERT_EQ(check.status, 0) << check.out;
    // A layer line gives the colour index and then the true colour, or -1 for none; an entity line
    // does the same. Index 256 means by layer, so only the engraving mark with its own green shows
    // 3. "Tracé" comes back with index 7 beside its true colour, not the 2 of the input. The off
    // layer is missing from the table, as none of its paths were written. In the SVG a group lists
    // the colours used in it, two for ENGRAVE.
    EXPECT_EQ(check.out,
              "audit 0\n"
              "layer 0 7 -1\n"
              "layer CUT 1 -1\n"
              "layer ENGRAVE 5 -1\n"
              "layer Tracé 7 1193046\n"
              "layer Defpoints 7 -1\n"  // ezdxf adds it as it reads
              "LWPOLYLINE CUT 256 -1\n"
              "LINE ENGRAVE 256 -1\n"
              "LINE ENGRAVE 3 -1\n"
              "LINE Tracé 256 -1\n"
              "group CUT layer1 #ff0000\n"
              "group ENGRAVE layer2 #0000ff #00ff00\n"
              "group Tracé layer3 #123456\n");
    // Without the option every entity is on layer "0" as before.
    const auto plain = run_cli({"optimize", "--by-layer", in}, dir);
    // The default format is DXF, so this run replaces the DXF checked above. The SVG of the first
    // run is still in the folder, which is why only the DXF is passed to the reader this time.
    ASSERT_EQ(plain.status, 0) << plain.err;
    const auto plain_check = run_shell(
        std::string(DXFCLEAN_PYTHON) + " " +
        quoted(std::string(DXFCLEAN_SOURCE_DIR) + "/tests/cli/layers_check.py") + " " +
        quoted(dir.path("part" + mark + ".dxf")));
    // There are still three lines: cleaning went layer by layer, so the one on the square's edge
    // was kept although the output no longer says which layer it came from.
    EXPECT_EQ(plain_check.out,
              "audit 0\nlayer 0 7 -1\nlayer Defpoints 7 -1\nLWPOLYLINE 0 256 -1\nLINE 0 256 -1\nLINE 0 256 -1\n"
              "LINE 0 256 -1\n");
}

// Arcs and layers together: with --arcs or --fit-arcs the outputs still keep each path's layer
// and colour, and with --keep-layers they still write arcs.
TEST(CliLayers, KeepLayersWritesArcsToo) {
    TempDir dir;
    const std::string table =
        tags({{0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"}, {2, "LAYER"}, {70, "3"}}) +
        layer("0", "7") + layer("CUT", "1") + layer("ENGRAVE", "5") +
        tags({{0, "ENDTAB"}, {0, "ENDSEC"}});
    // The circles lie apart, one ending at x 60 and the other starting at x 95, so cleaning has
    // nothing to join or remove. The second has its own colour, 3, on a layer of colour 5.
    const std::string entities =
        tags({{0, "SECTION"}, {2, "ENTITIES"}, {0, "CIRCLE"}, {8, "CUT"}, {10, "50"}, {20, "50"},
              {40, "10"}, {0, "CIRCLE"}, {8, "ENGRAVE"}, {62, "3"}, {10, "100"}, {20, "50"},
              {40, "5"}, {0, "ENDSEC"}, {0, "EOF"}});
    const std::string in = dir.write("rings.dxf", table + entities);
    // The first option stands alone while the second takes a number, so each entry is a list of
    // arguments whose first item is the option's name.
    const std::vector<std::string> arc_options[] = {{"--arcs"}, {"--fit-arcs", "0.01"}};
    for (const std::vector<std::string>& arcs : arc_options) {
        std::vector<std::string> args = {"optimize", "--json", "--keep-layers", "--format",
                                         "dxf,svg"};
        args.insert(args.end(), arcs.begin(), arcs.end());
        args.push_back(in);
        const auto r = run_cli(args, dir);
        ASSERT_EQ(r.status, 0) << r.err;
        // The JSON line has this member exactly when arcs were fitted, so it must be missing for
        // the first option.
        EXPECT_EQ(r.out.find("\"fit_arcs\"") != std::string::npos, arcs[0] == "--fit-arcs")
            << r.out;
        const auto check = run_shell(
            std::string(DXFCLEAN_PYTHON) + " " +
            quoted(std::string(DXFCLEAN_SOURCE_DIR) + "/tests/cli/layers_check.py") + " " +
            quoted(dir.path("rings" + mark + ".dxf")) + " " +
            quoted(dir.path("rings" + mark + ".svg")));
        ASSERT_EQ(check.status, 0) << check.out;
        const std::string& out = check.out;
        EXPECT_NE(out.find("audit 0\nlayer 0 7 -1\nlayer CUT 1 -1\nlayer ENGRAVE 5 -1\n"),
                  std::string::npos)
            << arcs[0] << "\n" << out;
        // The match stops after "bulges " because what follows may differ between the two options.
        EXPECT_NE(out.find("LWPOLYLINE CUT 256 -1 bulges "), std::string::npos)
            << arcs[0] << "\n" << out;
        EXPECT_NE(out.find("LWPOLYLINE ENGRAVE 3 -1 bulges "), std::string::npos)
            << arcs[0] << "\n" << out;
        // Only green is listed for ENGRAVE, as no path there uses the layer's own blue.
        EXPECT_NE(out.find("group CUT layer1 #ff0000+arcs\ngroup ENGRAVE layer2 #00ff00+arcs\n"),
                  std::string::npos)
            << arcs[0] << "\n" << out;
    }
}

TEST(CliLayers, RequireClosedCanCheckOnlySomeLayers) {
    TempDir dir;
    const std::string in = dir.write("part.dxf", drawing());
    // Only the square on CUT is closed; both engraving lines and the one on "Tracé" are open. So
    // checking everything gives 3, checking CUT alone gives 0, and adding the engraving layer
    // gives 3 again. Patterns are joined to the option with "=", since a separate argument after
    // it is read as an input file.
    EXPECT_EQ(run_cli({"optimize", "--by-layer", "--require-closed", in}, dir).status, 3);
    EXPECT_EQ(run_cli({"optimize", "--by-layer", "--require-closed=cut", in}, dir).status, 0);
    EXPECT_EQ(run_cli({"optimize", "--by-layer", "--require-closed=CUT,eng*", in}, dir).status, 3);
}

TEST(CliLayers, InfoNamesLayersHiddenAndExcluded) {
    TempDir dir;
    const std::string in = dir.write("part.dxf", drawing());
    const auto r = run_cli({"info", "--exclude-layers", "tracé", in}, dir);
    ASSERT_EQ(r.status, 0) << r.err;
    // Each chosen layer shows its paths and how many of them are open. Hidden and excluded layers
    // have lists of their own, with a count only. The match runs to the line break, so nothing may
    // follow.
    EXPECT_NE(r.out.find(", layers: CUT 1 (open 0), ENGRAVE 2 (open 2), hidden: construction 1, "
                         "excluded: Tracé 1\n"),
              std::string::npos)
        << r.out;
    const auto all = run_cli({"info", "--include-hidden", in}, dir);
    // Once included, the off layer moves from the hidden list to the ordinary one and gets an open
    // count. Neither of the other lists is then printed.
    EXPECT_NE(all.out.find(", layers: CUT 1 (open 0), ENGRAVE 2 (open 2), construction 1 (open 1), "
                           "Tracé 1 (open 1)\n"),
              std::string::npos)
        << all.out;
}

}  // namespace
