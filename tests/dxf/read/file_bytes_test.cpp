#include "dxf/read/file_bytes.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "common/error.hpp"

using namespace dxfclean;
namespace fs = std::filesystem;

namespace {

// The lowest free descriptor: the one the next open() gets.
int next_descriptor() {
    const int fd = ::dup(0);
    ::close(fd);
    return fd;
}

}  // namespace

// Every input file is read the same way, reports the same form of error, and leaves no
// descriptor open behind a failure.
TEST(FileBytes, ReadsWholeFilesAndFailsAlikeWithoutLeaking) {
    const fs::path dir = fs::temp_directory_path() / "dxfclean-file-bytes-test";
    fs::create_directories(dir);
    const fs::path file = dir / "drawing.json";
    std::ofstream(file, std::ios::binary) << std::string(100'000, 'x') << "end";
    const dxf::ByteBuffer bytes = dxf::read_file_bytes(file.string());
    ASSERT_EQ(bytes.size(), 100'003u);
    EXPECT_EQ(std::string(bytes.data() + 100'000, 3), "end");

    const int before = next_descriptor();
    const struct {
        fs::path path;
        const char* reason;
    } failures[] = {
        {dir / "missing.dxf", "No such file or directory"},
        {dir, "it is a folder"},
        {"/dev/null", "it is not a regular file"},
    };
    for (const auto& f : failures) {
        try {
            dxf::read_file_bytes(f.path.string());
            ADD_FAILURE() << f.path;
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), "cannot read '" + f.path.string() + "': " + f.reason);
        }
    }
    EXPECT_EQ(next_descriptor(), before);
    fs::remove_all(dir);
}
