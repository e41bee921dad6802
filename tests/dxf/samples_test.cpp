// Every real-world sample imports: without a crash, with a summary line that matches the result,
// and either paths or an error line. ASCII samples also read the same once converted to binary.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>

#include "common/console.hpp"
#include "dxf/import/import.hpp"
#include "dxf_text.hpp"
#include "support/binary_encoding.hpp"

using namespace dxfclean;
namespace fs = std::filesystem;

namespace {

// The samples folder; DXFCLEAN_SAMPLES_DIR in the environment points elsewhere (a worktree).
fs::path samples_root() {
    const char* env = std::getenv("DXFCLEAN_SAMPLES_DIR");
    // An unset or empty variable falls back to the folder set at build time; "real" is appended to
    // either.
    return fs::path(env && *env ? env : DXFCLEAN_SAMPLES_DIR) / "real";
}

std::vector<fs::path> sample_files() {
    std::vector<fs::path> files;
    const fs::path root = samples_root();
    // A missing folder gives an empty list, which makes the test skip instead of letting the
    // iterator throw.
    if (!fs::is_directory(root)) return files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        std::string ext = entry.path().extension().string();
        // std::tolower is undefined for negative values other than EOF, hence the cast; .DXF is
        // found as well as .dxf.
        for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (entry.is_regular_file() && ext == ".dxf") files.push_back(entry.path());
    }
    // Directory iteration has no set order; sorting keeps the order of checks and failures the
    // same between runs.
    std::sort(files.begin(), files.end());
    return files;
}

std::string slurp(const fs::path& path) {
    // Binary mode keeps line ends as they are, so the conversion starts from the file's exact
    // bytes.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

bool finite_paths(const PathList& paths) {
    for (const Path& p : paths) {
        // A path needs two points to draw anything, so shorter ones fail along with NaN and
        // infinite coordinates.
        if (p.points.size() < 2) return false;
        for (const Point& q : p.points) {
            if (!std::isfinite(q.x) || !std::isfinite(q.y)) return false;
        }
    }
    return true;
}

TEST(Samples, EveryRealFileImports) {
    const std::vector<fs::path> files = sample_files();
    if (files.empty()) GTEST_SKIP() << "no samples under " << samples_root();
    // Not DXF as any reader knows it (an R1.4 header dump), and decimal commas.
    const std::set<std::string> expected_errors = {"entities.dxf@r1.4",
                                                   "nothing-decimal-comma-separated.dxf@dxf"};
    std::set<std::string> errors;
    std::size_t total_paths = 0, binary_checked = 0;
    for (const fs::path& path : files) {
        // Made anew for each file, so the lines checked below belong to this file alone.
        console::Capture capture;
        const PathList paths = dxf::parse(path.string());
        const std::string summary =
            "parse: " + path.string() + " → パス数=" + std::to_string(paths.size()) + "\n";
        // The summary has to come last; warnings or an error line may stand before it.
        EXPECT_TRUE(capture.lines().ends_with(summary)) << capture.lines();
        EXPECT_TRUE(finite_paths(paths)) << path;
        total_paths += paths.size();
        if (capture.lines().find("DXF読み取りエラー: ") != std::string::npos) {
            errors.insert(path.filename().string() + "@" + path.parent_path().filename().string());
            // A file with an error line is still held to the summary and path checks above, but is
            // not compared in binary form.
            continue;
        }
        const std::string bytes = slurp(path);
        // Already binary, so there is no ASCII text to convert.
        if (bytes.starts_with("AutoCAD Binary DXF")) continue;
        const std::string binary = dxf::ascii_to_binary(bytes, false);
        EXPECT_EQ(dxftest::import(binary).paths, paths) << path;
        ++binary_checked;
    }
    // Compares the whole set: a new failure shows up, and so does an expected one that no longer
    // occurs.
    EXPECT_EQ(errors, expected_errors);
    std::cout << "samples: " << files.size() << " files read, " << total_paths << " paths, "
              << errors.size() << " with an error line, " << binary_checked
              << " also read as binary\n";
}

}  // namespace
