// --arcs: flattened arcs and circles written back as arcs, in DXF as LWPOLYLINE bulges and in SVG
// as arc commands. Both files are read by independent readers (ezdxf, which also audits the DXF,
// and Python's XML parser with the SVG centre conversion; see arc_check.py), the arcs checked
// against the circles the drawing was made of, and the SVG rendered by rsvg-convert.

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "cli_support.hpp"

using clitest::lines_of;
using clitest::run_cli;
using clitest::run_shell;
using clitest::TempDir;

namespace {

// A circle (50, 50) r 10, a 120-degree arc about (100, 0) r 20, a slot with half circles about
// (40, -40) and (0, -40) r 10, and a hexagon.
const char* const shapes_dxf =
    "0\nSECTION\n2\nENTITIES\n"
    "0\nCIRCLE\n8\n0\n10\n50\n20\n50\n40\n10\n"
    "0\nARC\n8\n0\n10\n100\n20\n0\n40\n20\n50\n0\n51\n120\n"
    "0\nLINE\n8\n0\n10\n0\n20\n-50\n11\n40\n21\n-50\n"
    "0\nARC\n8\n0\n10\n40\n20\n-40\n40\n10\n50\n-90\n51\n90\n"
    "0\nLINE\n8\n0\n10\n40\n20\n-30\n11\n0\n21\n-30\n"
    "0\nARC\n8\n0\n10\n0\n20\n-40\n40\n10\n50\n90\n51\n270\n"
    "0\nLWPOLYLINE\n8\n0\n90\n6\n70\n1\n"
    "10\n210\n20\n0\n10\n205\n20\n8.660254037844386\n10\n195\n20\n8.660254037844387\n"
    "10\n190\n20\n0\n10\n195\n20\n-8.660254037844386\n10\n205\n20\n-8.660254037844387\n"
    "0\nENDSEC\n0\nEOF\n";

struct Arc {
    double cx, cy, r, mx, my;  // centre, radius, the point halfway along
};

struct Entity {
    bool closed = false;
    std::size_t vertices = 0;
    std::vector<Arc> arcs;
};

// What arc_check.py read; the audit line of a DXF file in `audit`.
std::vector<Entity> read_arcs(const std::string& file, std::string& audit) {
    const auto r = run_shell(std::string("\"") + DXFCLEAN_PYTHON + "\" \"" + DXFCLEAN_SOURCE_DIR +
                             "/tests/cli/arc_check.py\" \"" + file + "\"");
    EXPECT_EQ(r.status, 0) << r.out;
    std::vector<Entity> entities;
    for (const std::string& line : lines_of(r.out)) {
        std::istringstream in(line);
        std::string kind;
        in >> kind;
        if (kind == "audit") {
            audit = line;
            continue;
        }
        Entity e;
        in >> e.closed >> e.vertices;
        for (Arc a; in >> a.cx >> a.cy >> a.r >> a.mx >> a.my;) e.arcs.push_back(a);
        entities.push_back(e);
    }
    return entities;
}

bool near(double a, double b) {
    return std::abs(a - b) <= 1e-9 * 100;
}

// The arcs of each shape of shapes_dxf: on its circle, and bulging the right way.
void expect_shapes(const std::vector<Entity>& entities, bool svg) {
    ASSERT_EQ(entities.size(), 4u);
    int seen = 0;
    for (const Entity& e : entities) {
        if (e.arcs.empty()) {  // the hexagon: six straight sides
            EXPECT_TRUE(e.closed);
            EXPECT_EQ(e.vertices, 6u);
            seen |= 1;
            continue;
        }
        const Arc& first = e.arcs[0];
        if (near(first.cx, 50)) {  // the circle: a closed polyline of at most 4 arcs
            EXPECT_TRUE(e.closed);
            if (!svg) { EXPECT_LE(e.vertices, 4u); }
            EXPECT_EQ(e.arcs.size(), e.vertices - (svg ? 1 : 0));
            for (const Arc& a : e.arcs) {
                EXPECT_TRUE(near(a.cx, 50) && near(a.cy, 50) && near(a.r, 10));
                EXPECT_TRUE(near(std::hypot(a.mx - 50, a.my - 50), 10));
            }
            seen |= 2;
        } else if (near(first.cx, 100)) {  // the 120-degree arc: one or two arc vertices
            EXPECT_FALSE(e.closed);
            EXPECT_LE(e.arcs.size(), 2u);
            for (const Arc& a : e.arcs) {
                EXPECT_TRUE(near(a.cx, 100) && near(a.cy, 0) && near(a.r, 20));
                const double angle = std::atan2(a.my, a.mx - 100) * 180 / 3.141592653589793;
                EXPECT_TRUE(angle > 0 && angle < 120) << angle;
            }
            seen |= 4;
        } else {  // the slot: two straight sides and its two half circles, bulging outwards
            EXPECT_TRUE(e.closed);
            if (!svg) { EXPECT_EQ(e.vertices, 4u); }
            ASSERT_EQ(e.arcs.size(), 2u);
            for (const Arc& a : e.arcs) {
                EXPECT_TRUE((near(a.cx, 40) || near(a.cx, 0)) && near(a.cy, -40) && near(a.r, 10));
                EXPECT_TRUE(near(a.my, -40) && near(a.mx, near(a.cx, 0) ? -10 : 50))
                    << a.mx << " " << a.my;
            }
            seen |= 8;
        }
    }
    EXPECT_EQ(seen, 15);
}

}  // namespace

TEST(CliArcs, OptimizeWritesArcsOnTheirCirclesInDxfAndSvg) {
    TempDir dir;
    const std::string in = dir.write("shapes.dxf", shapes_dxf);
    const auto r =
        run_cli({"optimize", "--arcs", "--format", "dxf,svg", "-o", dir.path("out"), in}, dir);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string base = dir.path("out/shapes[最適化済み]");
    std::string audit;
    expect_shapes(read_arcs(base + ".dxf", audit), false);
    EXPECT_EQ(audit, "audit 0 0");
    const std::string svg = clitest::read_file(base + ".svg");
    EXPECT_NE(svg.find(" 0 0 1 "), std::string::npos) << "no counter-clockwise arc command";
    expect_shapes(read_arcs(base + ".svg", audit), true);
    const auto render =
        run_shell("rsvg-convert -w 400 -o \"" + base + ".png\" \"" + base + ".svg\"");
    EXPECT_EQ(render.status, 0) << render.out;
    EXPECT_GT(std::filesystem::file_size(base + ".png"), 0u);
}

// Without --arcs nothing changes: no bulge, no arc command. "run" writes arcs into a DXF OUT.
TEST(CliArcs, OnlyAskedForAndAlsoInRun) {
    TempDir dir;
    const std::string in = dir.write("shapes.dxf", shapes_dxf);
    auto r = run_cli({"optimize", "--format", "dxf,svg", "-o", dir.path("plain"), in}, dir);
    ASSERT_EQ(r.status, 0) << r.err;
    std::string audit;
    for (const Entity& e : read_arcs(dir.path("plain/shapes[最適化済み].dxf"), audit))
        EXPECT_TRUE(e.arcs.empty());
    const std::string svg = clitest::read_file(dir.path("plain/shapes[最適化済み].svg"));
    EXPECT_EQ(svg.find('A', svg.find("<path")), std::string::npos);

    r = run_cli({"run", "--arcs", "--steps", "clean", in, dir.path("run.dxf")}, dir);
    ASSERT_EQ(r.status, 0) << r.err;
    expect_shapes(read_arcs(dir.path("run.dxf"), audit), false);
    EXPECT_EQ(audit, "audit 0 0");
}
