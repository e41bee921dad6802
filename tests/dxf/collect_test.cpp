/*
 * Exercises the gathering of DXF files from a mix of files and folders, against real files in a
 * temporary folder. The extension and stem rules are checked on bare strings. The folder tests
 * then build a small tree, run coll_dxf and compare both the order of the paths found and the
 * messages printed for what was refused.
 */
#include "dxf/collect.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/console.hpp"

using namespace dxfclean;
namespace fs = std::filesystem;

namespace {

// The test's name is part of the folder name, so tests in one run don't share files. It can only
// be built inside a running test, since current_test_info() is null elsewhere.
struct TempDir {
    fs::path root = fs::temp_directory_path() /
                    ("dxfclean-collect-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                     "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    TempDir() { fs::create_directories(root); }
    ~TempDir() { fs::remove_all(root); }
    std::string touch(const std::string& rel) {
        fs::create_directories((root / rel).parent_path());
        std::ofstream(root / rel) << "0\nEOF\n";
        return (root / rel).string();
    }
};

}  // namespace

TEST(CollDxf, ExtensionRule) {
    struct Case {
        const char* path;
        const char* ext;
        const char* stem;
    };
    // Only the last dot of the file name counts, not one in a folder name, and leading dots never
    // start an extension, so "..dxf" is all stem. Both slash directions separate folders.
    const Case cases[] = {
        {"C:\\work\\plate.DXF", "DXF", "plate"}, {"/a/part.rev.dxf", "dxf", "part.rev"},
        {"/a/.dxf", "", ".dxf"},                 {"/a/.old.dxf", "dxf", ".old"},
        {"drawing.dxf.bak", "bak", "drawing.dxf"}, {"/a/b.c/noext", "", "noext"},
        {"..dxf", "", "..dxf"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dxf::file_extension(c.path), c.ext) << c.path;
        EXPECT_EQ(dxf::file_stem(c.path), c.stem) << c.path;
    }
}

TEST(CollDxf, WalksFoldersDepthFirstSortedAndSkipsHidden) {
    TempDir dir;
    dir.touch("a.DXF");
    dir.touch("b.txt");
    dir.touch("sub/c.dxf");
    dir.touch("z.dxf");
    // The walk has to pass over this file, but it is also named directly below and is then
    // accepted, which is why it comes last in the result.
    const std::string hidden = dir.touch(".hidden.dxf");
    console::Capture cap;
    std::vector<std::string> found;
    dxf::coll_dxf({dir.root.string(), hidden, (dir.root / "missing.txt").string()}, found);
    const std::string r = dir.root.string();
    // The contents of sub appear at the folder's own sorted place, between a.DXF and z.dxf. The
    // missing file is refused for its extension with the same message as b.txt.
    EXPECT_EQ(found, (std::vector<std::string>{r + "/a.DXF", r + "/sub/c.dxf", r + "/z.dxf", hidden}));
    EXPECT_EQ(cap.lines(), "DXFファイルではない:  " + r + "/b.txt\n" +
                               "DXFファイルではない:  " + r + "/missing.txt\n");
}

TEST(CollDxf, LinkCycleIsNotEnteredTwice) {
    TempDir dir;
    dir.touch("x/p.dxf");
    // The link points back at its own parent. Following it would find p.dxf again as x/loop/p.dxf,
    // so a single result proves the folder was entered once.
    fs::create_directory_symlink(dir.root / "x", dir.root / "x" / "loop");
    std::vector<std::string> found;
    dxf::coll_dxf({(dir.root / "x").string()}, found);
    EXPECT_EQ(found, (std::vector<std::string>{(dir.root / "x" / "p.dxf").string()}));
}
