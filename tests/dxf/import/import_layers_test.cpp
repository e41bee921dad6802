// Layers and colours on import, and what the CAD program does not draw.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dxf/import/import.hpp"
#include "../dxf_text.hpp"

using namespace dxfclean;
using namespace dxftest;

namespace {

// A LAYER record: name, colour (negative: off), flags (1: frozen), optional true colour.
std::string layer(const std::string& name, int color, int flags = 0, const std::string& rgb = "") {
    Tags tags{{0, "LAYER"}, {2, name}, {70, std::to_string(flags)}, {62, std::to_string(color)}};
    if (!rgb.empty()) tags.push_back({420, rgb});
    return ascii(tags);
}

// The group 70 value is fixed at 9 however many records are passed; layer_table passes seven and
// still imports.
std::string tables(const std::string& layers) {
    return section("TABLES", ascii({{0, "TABLE"}, {2, "LAYER"}, {70, "9"}}) + layers +
                                 ascii({{0, "ENDTAB"}}));
}

// A LINE from (x, 0) to (x, 1) with the given common tags (8, 62, 420, 60).
std::string styled_line(double x, const Tags& style) {
    // The style tags go right after the entity start and before the coordinates. They must hold no
    // group 0, which would begin another entity.
    Tags tags{{0, "LINE"}};
    tags.insert(tags.end(), style.begin(), style.end());
    for (auto [code, v] : Tags{{10, num(x)}, {20, "0"}, {11, num(x)}, {21, "1"}})
        tags.push_back({code, v});
    return ascii(tags);
}

// Places the block at the origin, so its lines keep their own coordinates. The style may also
// carry array tags such as 70, 71, 44 and 45, as the hidden-geometry cases do.
std::string styled_insert(const std::string& block, const Tags& style) {
    Tags tags{{0, "INSERT"}, {2, block}, {10, "0"}, {20, "0"}};
    tags.insert(tags.end(), style.begin(), style.end());
    return ascii(tags);
}

// The importer prints a summary to the console, so the capture has to be alive during the call.
// Hidden geometry is dropped unless the caller passes true.
dxf::ImportedDrawing import_styled(const std::string& text, bool include_hidden = false) {
    console::Capture capture;
    dxf::ImportOptions options;
    options.include_hidden = include_hidden;
    return dxf::import_bytes(text, "t.dxf", {}, options);
}

// Each path as "LAYER/colour" ("#rrggbb" for a true colour), in drawing order.
std::vector<std::string> styles_of(const dxf::ImportedDrawing& d) {
    std::vector<std::string> out;
    for (const Path& p : d.paths) {
        // A path holds just an index into the drawing's style table, so both its colour and its
        // layer must be looked up through the same drawing.
        const Color c = d.styles.color_of(p);
        // Eight bytes fit '#', six hex digits and the terminating null. A value above 0xffffff
        // would be cut short.
        char rgb[8];
        std::snprintf(rgb, sizeof rgb, "#%06x", c.value);
        out.push_back(d.styles.layer_of(p).name + "/" +
                      (c.is_true ? std::string(rgb) : std::to_string(c.value)));
    }
    return out;
}

// Names mix upper and lower case so that lookups can differ in spelling. Tc has an index colour as
// well as a true colour, to show which one counts. OFF and OffRef are off through a negative
// colour, while FROZEN keeps a positive colour and sets flag 1.
const std::string layer_table = tables(layer("0", 7) + layer("CUT", 1) + layer("Engrave", 5) +
                                       layer("Tc", 3, 0, "1193046") /* 0x123456 */ +
                                       layer("OFF", -2) + layer("FROZEN", 4, 1) +
                                       layer("OffRef", -6));

TEST(ImportLayers, LayerZeroInsideBlocksTakesTheLayerOfTheReference) {
    const std::string blocks =
        block("INNER", styled_line(1, {{8, "0"}}) + styled_line(2, {{8, "ENGRAVE"}})) +
        block("OUTER", styled_insert("INNER", {{8, "0"}}) + styled_line(3, {{8, "0"}}));
    // The layer passes down two levels: OUTER is on "cut", INNER sits on layer 0 inside it, so
    // INNER's layer 0 line ends up as CUT/1 while its ENGRAVE line stays Engrave/5. INNER placed
    // directly with no layer tag gives 0/7 instead.
    const std::string entities = styled_insert("OUTER", {{8, "cut"}}) +
                                 styled_insert("INNER", {}) + styled_line(4, {{8, "New"}});
    const auto d = import_styled(file(entities, blocks, layer_table));
    // Names compare without case; the table's spelling is the one kept. A layer the table
    // lacks is kept as the entity spells it, in colour 7.
    EXPECT_EQ(styles_of(d), (std::vector<std::string>{"CUT/1", "Engrave/5", "CUT/1", "0/7",
                                                      "Engrave/5", "New/7"}));
}

TEST(ImportLayers, Colours) {
    // Both lines take the colour of the reference, but only the second also takes its layer. With
    // colour 6 on Engrave they become CUT/6 and Engrave/6; with no colour on the reference,
    // Engrave's own 5 is passed on, giving CUT/5 and Engrave/5.
    const std::string blocks = block("B", styled_line(1, {{8, "CUT"}, {62, "0"}}) +
                                              styled_line(2, {{8, "0"}, {62, "0"}}));
    const std::string entities =
        styled_line(0, {{8, "CUT"}, {62, "3"}}) +                  // own index colour
        styled_line(0, {{8, "CUT"}, {62, "3"}, {420, "255"}}) +    // true colour wins
        styled_line(0, {{8, "Engrave"}}) +                         // BYLAYER by default
        styled_line(0, {{8, "Engrave"}, {62, "256"}}) +            // BYLAYER
        styled_line(0, {{8, "Tc"}}) +                              // layer's true colour
        styled_line(0, {{8, "CUT"}, {62, "0"}}) +                  // BYBLOCK at model level
        styled_insert("B", {{8, "Engrave"}, {62, "6"}}) +          // BYBLOCK: the reference's
        styled_insert("B", {{8, "Engrave"}});                      // reference BYLAYER
    // All ten paths are compared in drawing order, so a new entity needs its result at the same
    // position in the list. They use eight different layer and colour pairs, which is why the
    // style table must be smaller than the path list.
    const auto d = import_styled(file(entities, blocks, layer_table));
    EXPECT_EQ(styles_of(d),
              (std::vector<std::string>{"CUT/3", "CUT/#0000ff", "Engrave/5", "Engrave/5",
                                        "Tc/#123456", "CUT/7", "CUT/6", "Engrave/6", "CUT/5",
                                        "Engrave/5"}));
    // One entry per pair used: the paths share them.
    EXPECT_LT(d.styles.styles().size(), d.paths.size());
}

TEST(ImportLayers, HiddenGeometryIsLeftOutAndCounted) {
    struct Case {
        const char* what;
        std::string entities;
        std::vector<std::string> shown;
        dxf::LayerCounts hidden;
    };
    // One line inherits the layer of the reference and the other has its own, so each case can
    // tell hiding by layer from hiding the whole reference.
    const std::string blocks = block("B", styled_line(1, {{8, "0"}}) +
                                              styled_line(2, {{8, "CUT"}}));
    // The array case has 2 columns and 3 rows, so 6 copies of the two lines: 6 hidden under CUT
    // and 6 under FROZEN. Counts go by the layer a line ends up on, spelled as in the table, even
    // if the reference is what hides it.
    const Case cases[] = {
        {"layer off", styled_line(0, {{8, "OFF"}}) + styled_line(0, {{8, "CUT"}}), {"CUT/1"},
         {{"OFF", 1}}},
        {"layer frozen", styled_line(0, {{8, "frozen"}}), {}, {{"FROZEN", 1}}},
        {"invisible", styled_line(0, {{8, "CUT"}, {60, "1"}}), {}, {{"CUT", 1}}},
        {"visible flag 0", styled_line(0, {{8, "CUT"}, {60, "0"}}), {"CUT/1"}, {}},
        // A reference on a layer that is only off hides what takes its layer, not the rest.
        {"reference on an off layer", styled_insert("B", {{8, "OffRef"}}), {"CUT/1"},
         {{"OffRef", 1}}},
        // A frozen or invisible reference hides everything it places.
        {"reference on a frozen layer", styled_insert("B", {{8, "FROZEN"}}), {},
         {{"CUT", 1}, {"FROZEN", 1}}},
        {"invisible reference", styled_insert("B", {{8, "Engrave"}, {60, "1"}}), {},
         {{"CUT", 1}, {"Engrave", 1}}},
        {"array reference counts every copy",
         styled_insert("B", {{8, "FROZEN"}, {70, "2"}, {71, "3"}, {44, "5"}, {45, "5"}}), {},
         {{"CUT", 6}, {"FROZEN", 6}}},
    };
    for (const Case& c : cases) {
        const auto d = import_styled(file(c.entities, blocks, layer_table));
        EXPECT_EQ(styles_of(d), c.shown) << c.what;
        EXPECT_EQ(d.hidden, c.hidden) << c.what;
        // --include-hidden brings everything back, as before.
        const auto all = import_styled(file(c.entities, blocks, layer_table), true);
        // Each hidden line stands for one path, so the full import must have the shown paths plus
        // the sum of the counts. For the reference on OffRef that is 1 + 1 = 2.
        EXPECT_EQ(all.paths.size(), c.shown.size() + [&] {
            std::uint64_t n = 0;
            for (const auto& [name, count] : c.hidden) n += count;
            return n;
        }()) << c.what;
        EXPECT_TRUE(all.hidden.empty()) << c.what;
    }
}

// OFF comes before FROZEN although it sorts after it by name, so the text is not in alphabetical
// order.
TEST(ImportLayers, HiddenCountsLineUp) {
    const auto d = import_styled(file(styled_line(0, {{8, "OFF"}}) + styled_line(1, {{8, "OFF"}}) +
                                          styled_line(2, {{8, "FROZEN"}}),
                                      "", layer_table));
    EXPECT_EQ(dxf::describe_layer_counts(d.hidden, ", "), "OFF 2, FROZEN 1");
}

// A POLYLINE of the given flags with vertices (x, y, vertex flags).
std::string polyline(int flags, const std::vector<std::tuple<double, double, int>>& vertices) {
    std::string out = ascii({{0, "POLYLINE"}, {8, "0"}, {66, "1"}, {70, std::to_string(flags)},
                             {10, "0"}, {20, "0"}, {30, "0"}});
    for (const auto& [x, y, f] : vertices)
        out += ascii({{0, "VERTEX"}, {8, "0"}, {10, num(x)}, {20, num(y)}, {30, "0"},
                      {70, std::to_string(f)}});
    return out + ascii({{0, "SEQEND"}});
}

TEST(ImportLayers, SplineFramesAreLeftOut) {
    struct Case {
        const char* what;
        int flags;
        std::vector<std::tuple<double, double, int>> vertices;
        std::vector<Point> points;
    };
    // Vertices with flag 16 are dropped if at least two others remain. In the "kept" case only (9,
    // 0) would be left, too few for a path, so all three stay. The 3D case adds 32 to every vertex
    // flag, so the flags must be tested as bits and not compared whole.
    const Case cases[] = {
        {"2D spline-fitted: frame (16) out, fitted curve (8) in", 4,
         {{0, 0, 16}, {0, 10, 16}, {10, 10, 16}, {0, 0, 8}, {2, 4, 8}, {6, 7, 8}, {10, 10, 8}},
         {{0, 0}, {2, 4}, {6, 7}, {10, 10}}},
        {"3D spline-fitted", 8 | 4,
         {{0, 0, 16 | 32}, {5, 9, 16 | 32}, {0, 0, 8 | 32}, {3, 3, 8 | 32}, {5, 9, 8 | 32}},
         {{0, 0}, {3, 3}, {5, 9}}},
        {"fewer than two others: kept", 4, {{0, 0, 16}, {4, 4, 16}, {9, 0, 8}},
         {{0, 0}, {4, 4}, {9, 0}}},
        {"no frame", 0, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {{0, 0}, {1, 0}, {1, 1}}},
    };
    for (const Case& c : cases) {
        const auto d = import_styled(file(polyline(c.flags, c.vertices)));
        // Stops the test if the count is wrong, because the next check reads element 0.
        ASSERT_EQ(d.paths.size(), 1u) << c.what;
        EXPECT_EQ(d.paths[0].points, c.points) << c.what;
    }
}

// With no layer table, the styles stay equal to a default-constructed set and every path keeps
// index 0.
TEST(ImportLayers, DrawingWithoutLayersNeedsNothing) {
    const auto d = import_styled(file(line(0, 0, 1, 0) + line(0, 1, 1, 1)));
    EXPECT_EQ(d.styles, DrawingStyles());
    for (const Path& p : d.paths) EXPECT_EQ(p.style, 0u);
}

}  // namespace
