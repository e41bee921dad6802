/*
 * Writes path lists with export2dxf and checks the files from outside: a separate Python reader
 * reports what it found, and those values are compared bit for bit with the paths. Other tests
 * look at the raw text or provoke write failures, then check the error message, the old content
 * and the directory listing. Each test works in a TempDir of its own. The test of a half-finished
 * write runs its export in a child process, because it changes limits that hold for the whole
 * process.
 */
#include "dxf/export.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <random>
#include <sstream>
#include <string>

#include "common/error.hpp"

using namespace dxfclean;
namespace fs = std::filesystem;

namespace {

// The process id and the test name keep parallel runs apart. It can only be built inside a running
// test, since current_test_info() is null elsewhere. Everything below root is deleted at the end
// of the scope.
struct TempDir {
    fs::path root = fs::temp_directory_path() /
                    ("dxfclean-export-" + std::to_string(::getpid()) + "-" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    TempDir() { fs::create_directories(root); }
    ~TempDir() { fs::remove_all(root); }
    std::string file(const std::string& name) const { return (root / name).string(); }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(root))
            out.push_back(e.path().filename().string());
        // Directory order is unspecified; sorting lets a test compare the full listing and so
        // notice any leftover temporary file.
        std::sort(out.begin(), out.end());
        return out;
    }
};

std::string slurp(const std::string& path) {
    // Binary mode keeps line endings as they are on disk, which the search for carriage returns
    // and the byte comparisons rely on.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void put(const std::string& path, const std::string& content) {
    // The unnamed stream is destroyed at the end of the statement, so the content is flushed and
    // the file closed before the caller goes on.
    std::ofstream(path, std::ios::binary) << content;
}

// What the independent reader (ezdxf, strict) found in a file.
struct ReadBack {
    // Stays -1 when the pipe cannot be opened, and is -1 as well when the command is ended by a
    // signal.
    int exit_code = -1;
    std::string output;
    std::vector<std::string> lines;
};

ReadBack read_with_ezdxf(const std::string& path) {
    // The quotes keep paths with spaces whole, and 2>&1 puts the script's error output into the
    // text that a failing assertion prints.
    const std::string cmd = std::string("\"") + DXFCLEAN_PYTHON + "\" \"" + DXFCLEAN_SOURCE_DIR +
                            "/tests/dxf/dxf_readback.py\" \"" + path + "\" 2>&1";
    ReadBack rb;
    FILE* pipe = ::popen(cmd.c_str(), "r");
    if (!pipe) return rb;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) rb.output.append(buf, n);
    const int status = ::pclose(pipe);
    rb.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream in(rb.output);
    for (std::string line; std::getline(in, line);) rb.lines.push_back(line);
    return rb;
}

std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// The double a repr() text stands for; repr reads back exactly, so equal bits mean equal values.
std::uint64_t bits_of(const std::string& text) {
    // from_chars leaves v untouched when it cannot read the text, so the NaN remains and differs
    // from every finite value. Comparing bits also tells -0.0 from 0.0.
    double v = std::numeric_limits<double>::quiet_NaN();
    std::from_chars(text.data(), text.data() + text.size(), v);
    return std::bit_cast<std::uint64_t>(v);
}

// The entities the export rule asks for, as the reader should report them, compared bit for bit.
void expect_read_back_exactly(const std::string& file, const PathList& paths) {
    // The report is read in order: version, audit result, one line for each written path, then the
    // layouts and the paper space count.
    const ReadBack rb = read_with_ezdxf(file);
    ASSERT_EQ(rb.exit_code, 0) << rb.output;
    ASSERT_GE(rb.lines.size(), 2u) << rb.output;
    EXPECT_EQ(rb.lines[0], "version AC1024");
    EXPECT_EQ(rb.lines[1], "audit 0 0") << rb.output;
    // Index of the next unread line. It moves on only for paths that must be in the file, so a
    // skipped path does not shift the ones after it.
    std::size_t at = 2;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const Path& p = paths[i];
        if (p.points.size() < 2) continue;
        ASSERT_LT(at, rb.lines.size()) << "path " << i << " missing";
        const std::vector<std::string> w = words(rb.lines[at++]);
        std::vector<double> expected;
        std::size_t first = 0;
        // Only an open path of two points becomes a LINE. A closed one stays an LWPOLYLINE, which
        // can carry the closed flag.
        if (p.points.size() == 2 && !p.closed) {
            ASSERT_EQ(w.size(), 7u) << rb.lines[at - 1];
            EXPECT_EQ(w[0], "LINE") << "path " << i;
            // z is expected as 0 at both ends, which makes six numbers after the entity name,
            // seven words in all.
            expected = {p.points[0].x, p.points[0].y, 0.0, p.points[1].x, p.points[1].y, 0.0};
            first = 1;
        } else {
            ASSERT_GE(w.size(), 3u);
            EXPECT_EQ(w[0], "LWPOLYLINE") << "path " << i;
            EXPECT_EQ(w[1], p.closed ? "1" : "0") << "path " << i;
            EXPECT_EQ(w[2], std::to_string(p.points.size())) << "path " << i;
            for (const Point& q : p.points) expected.push_back(q.x), expected.push_back(q.y);
            // Skips the name, the closed flag and the vertex count. Three vertices therefore give
            // 3 + 6 = 9 words.
            first = 3;
        }
        // Has to stop the check on a mismatch, because the loop below indexes w without a test of
        // its own.
        ASSERT_EQ(w.size(), first + expected.size()) << "path " << i;
        for (std::size_t k = 0; k < expected.size(); ++k)
            EXPECT_EQ(bits_of(w[first + k]), std::bit_cast<std::uint64_t>(expected[k]))
                << "path " << i << " value " << k << ": read " << w[first + k];
    }
    ASSERT_LT(at + 1, rb.lines.size()) << rb.output;
    // Also catches surplus entities: one more than expected would stand where this line should be.
    EXPECT_EQ(rb.lines[at], "layouts Layout1 Model");
    EXPECT_EQ(rb.lines[at + 1], "paperspace 0");
}

double random_finite(std::mt19937_64& rng) {
    for (;;) {
        // Any 64-bit pattern may come up, so subnormal and huge values are covered. NaN and the
        // infinities, about one pattern in 2048, are drawn again.
        const double v = std::bit_cast<double>(rng());
        if (std::isfinite(v)) return v;
    }
}

}  // namespace

TEST(Export2Dxf, EzdxfReadsEveryPathBackBitForBit) {
    const double third = 1.0 / 3;
    const PathList edge_cases = {
        {{{1.5, -2.25}, {third, 0.1}}, false},                        // LINE, z = 0
        {{{0, 0}, {10, 0}, {10, 10}}, false},                         // open LWPOLYLINE
        {{{-0.0, 1e-300}, {5e-324, -1.7976931348623157e308}}, true},  // closed, 2 vertices
        {{{7, 7}}, false},                                            // skipped
        {{}, true},                                                   // skipped
        {{{0, 0}, {4, 0}, {4, 4}, {0, 0}}, true},                     // repeat written as held
        {{{123456789.123456789, 0.30000000000000004}, {1e21, 2.5e-8}}, false},
    };
    // The fixed seed gives the same drawings on every run, so a failure can be repeated.
    std::mt19937_64 rng(7);
    PathList random_paths;
    for (int i = 0; i < 40; ++i) {
        Path p;
        p.closed = i % 3 == 0;
        // Lengths run from 1 to 6 points. For example i = 0 gives a single point, which is
        // skipped, i = 1 an open pair written as a LINE, and i = 3 a closed path of four points.
        for (int k = 0; k < 1 + i % 6; ++k)
            p.points.push_back({random_finite(rng), random_finite(rng)});
        random_paths.push_back(p);
    }
    const struct {
        const char* name;
        PathList paths;
    } drawings[] = {{"edge.dxf", edge_cases}, {"empty.dxf", {}}, {"random.dxf", random_paths}};
    TempDir dir;
    for (const auto& d : drawings) {
        SCOPED_TRACE(d.name);
        const std::string file = dir.file(d.name);
        dxf::export2dxf(file, d.paths);
        expect_read_back_exactly(file, d.paths);
    }
    // Overwriting replaces the file and leaves nothing else behind.
    dxf::export2dxf(dir.file("edge.dxf"), random_paths);
    expect_read_back_exactly(dir.file("edge.dxf"), random_paths);
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"edge.dxf", "empty.dxf", "random.dxf"}));
}

TEST(Export2Dxf, FileLayoutIsPlainAscii) {
    TempDir dir;
    dxf::export2dxf(dir.file("a.dxf"), {{{{0, 0}, {1, 2}, {3, 4}}, true}});
    const std::string text = slurp(dir.file("a.dxf"));
    // Group codes are padded to three columns, so 0 is written with two spaces before it, 90 with
    // one and 100 with none.
    EXPECT_TRUE(text.starts_with("  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1024\n"));
    EXPECT_TRUE(text.ends_with("  0\nEOF\n"));
    EXPECT_EQ(text.find('\r'), std::string::npos);
    // The vertex count leads AcDbPolyline, or CAD programs ignore the closed flag.
    EXPECT_NE(text.find("100\nAcDbPolyline\n 90\n3\n 70\n1\n 10\n0.0\n 20\n0.0\n"),
              std::string::npos);
}

TEST(Export2Dxf, FailedWritesNameTheFileAndTheReason) {
    TempDir dir;
    // A regular file used as a directory and a directory used as the target give two different
    // system errors; the third case is a parent that does not exist.
    put(dir.file("plain"), "x");
    fs::create_directory(dir.file("folder"));
    const struct {
        std::string target, reason;
    } cases[] = {
        {dir.file("plain") + "/out.dxf", "Not a directory"},
        {dir.file("missing") + "/out.dxf", "No such file or directory"},
        {dir.file("folder"), "Is a directory"},
    };
    for (const auto& c : cases) {
        try {
            dxf::export2dxf(c.target, {{{{0, 0}, {1, 1}, {2, 0}}, false}});
            ADD_FAILURE() << c.target << ": no error";
        } catch (const Error& e) {
            // The whole message is compared, so it has to name the path the caller passed and not
            // that of a temporary file.
            EXPECT_EQ(std::string(e.what()), "cannot write " + c.target + ": " + c.reason);
        }
    }
    EXPECT_EQ(slurp(dir.file("plain")), "x");
    EXPECT_TRUE(fs::is_empty(dir.file("folder")));
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"folder", "plain"}));
}

TEST(Export2Dxf, NonFiniteCoordinatesAreRefusedAndTheOldFileStays) {
    TempDir dir;
    const std::string target = dir.file("keep.dxf");
    put(target, "old content\n");
    for (double bad :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        // Path 0 is fine and the bad value sits in the second path, so the check must cover the
        // whole list before the target is replaced. The index in the message counts from zero.
        const PathList paths = {{{{0, 0}, {1, 1}}, false}, {{{0, 0}, {bad, 1}, {2, 2}}, true}};
        try {
            dxf::export2dxf(target, paths);
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            EXPECT_EQ(
                std::string(e.what()),
                "cannot write " + target + ": path 1 has a coordinate that is not a finite number");
        }
    }
    EXPECT_EQ(slurp(target), "old content\n");
    EXPECT_EQ(dir.names(), std::vector<std::string>{"keep.dxf"});
}

namespace {

// Runs in a child process: a file size limit makes the write fail part-way, as a full disk would.
void export_under_file_size_limit(const std::string& target) {
    ::signal(SIGXFSZ, SIG_IGN);
    // 1 << 20 bytes is 1 MiB. With SIGXFSZ ignored, a write beyond the limit fails with an error
    // code instead of killing the process.
    const rlimit limit{1 << 20, 1 << 20};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    Path big;
    // At 16 bytes or more for each vertex, 200000 vertices need over 3 MB, well beyond the limit.
    for (int i = 0; i < 200000; ++i) big.points.push_back({i * 0.1, std::sin(i * 0.1)});
    try {
        dxf::export2dxf(target, {big});
    } catch (const Error& e) {
        // EXPECT_EXIT matches its pattern against what the child prints on stderr.
        std::cerr << e.what() << std::endl;
        std::_Exit(0);
    }
    // Reached only when the export succeeded in spite of the limit; the exit code then fails the
    // test.
    std::_Exit(1);
}

}  // namespace

TEST(Export2Dxf, WriteFailingPartWayLeavesTheOldFileByteIdentical) {
    TempDir dir;
    const std::string target = dir.file("drawing.dxf");
    // 3 MiB, more than the child may write, so a file that was truncated or overwritten in place
    // could not end up equal to it.
    std::string old(3 << 20, 'a');
    put(target, old);
    // The statement runs in a child process, so neither the size limit nor the ignored signal
    // reaches the tests that follow.
    EXPECT_EXIT(export_under_file_size_limit(target), testing::ExitedWithCode(0),
                "cannot write .*drawing.dxf: File too large");
    EXPECT_EQ(slurp(target), old);
    EXPECT_EQ(dir.names(), std::vector<std::string>{"drawing.dxf"});
}

TEST(Export2Dxf, SavingThroughALinkReplacesItsTarget) {
    TempDir dir;
    fs::create_directory(dir.file("real"));
    put(dir.file("real/a.dxf"), "old");
    fs::create_symlink(dir.file("real/a.dxf"), dir.file("link.dxf"));
    const PathList paths = {{{{0, 0}, {1, 0}, {1, 1}}, true}};
    dxf::export2dxf(dir.file("link.dxf"), paths);
    // Renaming a new file over the link itself would turn it into a regular file and leave the
    // real drawing old.
    EXPECT_TRUE(fs::is_symlink(dir.file("link.dxf")));
    expect_read_back_exactly(dir.file("real/a.dxf"), paths);
}

TEST(Export2Dxf, NamesNearTheFileSystemLimitCanBeSaved) {
    TempDir dir;
    // 251 + 4 = 255 bytes, the usual longest file name. A temporary name made by adding a suffix
    // to it would be too long.
    const std::string name = std::string(251, 'n') + ".dxf";
    dxf::export2dxf(dir.file(name), {{{{0, 0}, {1, 1}}, false}});
    EXPECT_EQ(dir.names(), std::vector<std::string>{name});
}

namespace {

// The value line that follows a header variable and its group code in a written file.
std::string header_value(const std::string& text, const std::string& variable) {
    const std::size_t at = text.find("\n" + variable + "\n");
    if (at == std::string::npos) return "";
    // Skips the name and the newlines around it. What remains starts with the group code line, and
    // the line after that is the value.
    std::istringstream rest(text.substr(at + variable.size() + 2));
    std::string code, value;
    std::getline(rest, code);
    std::getline(rest, value);
    return value;
}

}  // namespace

// A drawing keeps the length unit of its source, so that a part drawn in inches is not cut at
// 1/25.4 of its size; unitless and unknown units are written as millimetres.
TEST(Export2Dxf, TheHeaderStatesTheSourceUnit) {
    struct Case {
        std::int64_t source;
        const char* insunits;
        const char* measurement;
    };
    // Codes 1, 10 and 24 are kept and go with $MEASUREMENT 0 (English), 4 and 6 are kept and go
    // with 1 (metric). 0, 99 and -1 fall back to 4 and metric.
    const Case cases[] = {{0, "4", "1"},  {1, "1", "0"},  {4, "4", "1"},   {6, "6", "1"},
                          {10, "10", "0"}, {24, "24", "0"}, {99, "4", "1"}, {-1, "4", "1"}};
    TempDir dir;
    const PathList square = {{{{0, 0}, {1, 0}, {1, 1}}, true}};
    for (const Case& c : cases) {
        const std::string path = dir.file("u" + std::to_string(c.source) + ".dxf");
        dxf::export2dxf(path, square, c.source);
        std::ifstream in(path);
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(header_value(text, "$INSUNITS"), c.insunits) << c.source;
        EXPECT_EQ(header_value(text, "$MEASUREMENT"), c.measurement) << c.source;
    }
}
