// The real drawings kept in tests/data/real (their README names where each comes from): every one
// imports with the paths and the length unit expected, reads the same once converted to binary
// DXF, optimises to the outlines expected, and reads back exactly as exported. They travel with
// the repository, so this runs on every build; the sweep over the larger shared collection runs
// where that is present.

#include <gtest/gtest.h>

#include <filesystem>

#include "cleanup/optimize.hpp"
#include "cli/report_text.hpp"
#include "cli_support.hpp"
#include "common/console.hpp"
#include "dxf/export.hpp"
#include "dxf/import/import.hpp"
#include "support/binary_encoding.hpp"

using namespace dxfclean;

namespace {

const std::string real_dir = std::string(DXFCLEAN_SOURCE_DIR) + "/tests/data/real/";

dxf::ImportedDrawing import_quietly(const std::string& path, std::string* lines = nullptr) {
    console::Capture capture;
    dxf::ImportedDrawing drawing = dxf::import_drawing(path);
    if (lines) *lines = capture.lines();
    return drawing;
}

}  // namespace

TEST(RealFiles, ImportOptimiseAndReadBack) {
    struct Case {
        const char* file;
        std::size_t paths, closed;              // as imported
        std::int64_t insunits;                  // the header's length unit
        std::size_t paths_after, closed_after;  // after the optimisation
    };
    const Case cases[] = {
        {"ezdxf/1_polylines.dxf", 74, 0, 6, 10, 8},
        {"ezdxf/forms.dxf", 40, 40, 4, 40, 40},  // two of its outlines are ellipses
        {"ezdxf/AC1003_LINE_Example.dxf", 22, 0, 0, 3, 3},
        {"ezdxf/bin_dxf_r12.dxf", 3, 0, 0, 1, 0},
        {"ezdxf/small_r13.dxf", 16, 3, 0, 4, 4},
        {"ezdxf/r12_lines_circles_arcs.dxf", 10, 3, 0, 8, 3},
        {"ezdxf/POLI-ALL210_12.DXF", 30, 14, 0, 23, 18},
        {"ezdxf/ASCII_R12.dxf", 2, 0, 0, 1, 0},
        {"ezdxf/R12_with_trash_beyond_EOF.dxf", 1, 1, 0, 1, 1},
        {"acadsharp/orphaned_tables_AC1009.dxf", 1, 0, 0, 1, 0},
    };
    clitest::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = real_dir + c.file;
        std::string lines;
        dxf::ImportedDrawing drawing = import_quietly(path, &lines);
        PathList& paths = drawing.paths;
        EXPECT_EQ(lines.find("DXF読み取りエラー"), std::string::npos) << lines;
        EXPECT_EQ(drawing.insunits, c.insunits);
        EXPECT_EQ(paths.size(), c.paths);
        EXPECT_EQ(cli::count_paths(paths).closed, c.closed);

        const std::string bytes = clitest::read_file(path);
        if (!bytes.starts_with("AutoCAD Binary DXF")) {
            console::Capture quiet;
            EXPECT_EQ(dxf::parse_bytes(dxf::ascii_to_binary(bytes, false), c.file), paths);
        }

        {
            console::Capture quiet;
            ASSERT_TRUE(cleanup::run_clean_steps(paths));
        }
        EXPECT_EQ(paths.size(), c.paths_after);
        EXPECT_EQ(cli::count_paths(paths).closed, c.closed_after);

        const std::string out = dir.path("out.dxf");
        dxf::export2dxf(out, paths);
        // Saved without its layers, every path reads back on layer "0" in colour 7.
        PathList plain = paths;
        for (Path& p : plain) p.style = 0;
        EXPECT_EQ(import_quietly(out).paths, plain);
    }
}
