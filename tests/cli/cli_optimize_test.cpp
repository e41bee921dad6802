// "dxfclean-cli optimize": collection, output names, second runs, order of lines, failures,
// interruption.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "cli_support.hpp"
#include "common/console.hpp"
#include "dxf/export.hpp"
#include "dxf/import/import.hpp"

using clitest::lines_of;
using clitest::read_file;
using clitest::run_cli;
using clitest::TempDir;
using namespace dxfclean;

namespace {

const std::string mark = "[最適化済み]";

// A square outline broken into four lines, one of them drawn twice, and `extra` loose lines.
PathList broken_square(std::size_t extra = 0) {
    PathList paths = {{{{0, 0}, {10, 0}}, false},
                      {{{10, 0}, {10, 10}}, false},
                      {{{10, 10}, {0, 10}}, false},
                      {{{0, 10}, {0, 0}}, false},
                      {{{10, 10}, {0, 10}}, false}};
    for (std::size_t i = 0; i < extra; ++i) {
        const double x = 20.0 + 3.0 * double(i % 300), y = 3.0 * double(i / 300);
        paths.push_back({{{x, y}, {x + 1, y + 1}, {x + 2, y}}, false});
    }
    return paths;
}

std::string write_dxf(const TempDir& dir, const std::string& rel, const PathList& paths) {
    const std::string path = dir.path(rel);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    dxf::export2dxf(path, paths);
    return path;
}

}  // namespace

TEST(CliOptimize, NamesOutputsAndNeverTakesThemAsInputsAgain) {
    TempDir dir;
    const std::string plate = write_dxf(dir, "in/plate.DXF", broken_square());
    const std::string part = write_dxf(dir, "in/sub/part.rev.dxf", broken_square(3));
    const std::string notes = dir.write("in/notes.txt", "x");
    const std::string plate_bytes = read_file(plate);

    auto r = run_cli({"optimize", "-j", "2", dir.path("in")}, dir);
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const std::string plate_out = dir.path("in/plate" + mark + ".dxf");
    const std::string part_out = dir.path("in/sub/part.rev" + mark + ".dxf");
    const auto lines = lines_of(r.out);
    ASSERT_EQ(lines.size(), 3u) << r.out;
    EXPECT_EQ(lines[0], "DXFファイルではない:  " + notes);
    EXPECT_EQ(lines[1].rfind(plate + ": paths 5 -> 1 (closed 1, open 0), overlaps 0, ", 0), 0u) << lines[1];
    EXPECT_EQ(lines[1].substr(lines[1].size() - plate_out.size() - 4), " -> " + plate_out);
    EXPECT_EQ(lines[2].rfind(part + ": paths 8 -> ", 0), 0u) << lines[2];
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(read_file(plate), plate_bytes);
    {
        console::Capture quiet;
        const PathList cleaned = dxf::parse(plate_out);
        ASSERT_EQ(cleaned.size(), 1u);
        EXPECT_TRUE(cleaned[0].closed);
    }
    const auto after_first = dir.listing();

    r = run_cli({"optimize", dir.path("in")}, dir);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find(plate_out + ": skipped: the output of an earlier run"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(part_out + ": skipped: the output of an earlier run"), std::string::npos);
    EXPECT_EQ(r.out.find("parse: " + plate_out), std::string::npos);
    EXPECT_EQ(dir.listing(), after_first);
}

TEST(CliOptimize, WritesIntoOutputFolderAsJsonLines) {
    TempDir dir;
    const std::string a = write_dxf(dir, "a.dxf", broken_square());
    const std::string bad = dir.write("bad.dxf", "this is not a drawing\n");
    auto r = run_cli({"optimize", "--json", "-o", dir.path("out/new"), a, bad}, dir);
    EXPECT_EQ(r.status, 1);
    const auto lines = lines_of(r.out);
    ASSERT_EQ(lines.size(), 2u) << r.out;
    const std::string a_out = dir.path("out/new/a" + mark + ".dxf");
    EXPECT_EQ(lines[0].rfind("{\"file\": \"" + a + "\", \"ok\": true, \"output\": \"" + a_out +
                                 "\", \"paths_before\": 5, \"paths_after\": 1, \"closed\": 1, "
                                 "\"open\": 0, \"overlaps\": 0, \"seconds\": ",
                             0),
              0u)
        << lines[0];
    EXPECT_EQ(lines[1].rfind("{\"file\": \"" + bad + "\", \"ok\": false, \"error\": ", 0), 0u) << lines[1];
    EXPECT_EQ(r.err, "");  // the reason is in the JSON line; the import's lines need --verbose
    EXPECT_TRUE(std::filesystem::exists(a_out));
    EXPECT_FALSE(std::filesystem::exists(dir.path("out/new/bad" + mark + ".dxf")));
}

// What import left out is named by type: at the end of info's line where there is any, and
// always as the last member of a JSON line.
TEST(CliOptimize, IgnoredEntitiesAreNamed) {
    TempDir dir;
    const std::string square = "0\nLWPOLYLINE\n90\n3\n70\n1\n10\n0\n20\n0\n10\n5\n20\n0\n10\n5\n20\n5\n";
    const std::string text = "0\nTEXT\n10\n0\n20\n0\n1\nnote\n";
    const std::string hatch = "0\nHATCH\n10\n0\n20\n0\n";
    const auto dxf_file = [&](const std::string& name, const std::string& entities) {
        return dir.write(name, "0\nSECTION\n2\nENTITIES\n" + entities + "0\nENDSEC\n0\nEOF\n");
    };
    const std::string with_text = dxf_file("a.dxf", text + square + hatch + text);
    const std::string plain = dxf_file("b.dxf", square);
    auto r = run_cli({"info", with_text, plain}, dir);
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> lines;
    for (const std::string& line : lines_of(r.out))
        if (line.rfind(dir.path(""), 0) == 0) lines.push_back(line);
    ASSERT_EQ(lines.size(), 2u) << r.out;
    EXPECT_TRUE(lines[0].starts_with(with_text + ": 1 path")) << lines[0];
    EXPECT_TRUE(lines[0].ends_with(" s, ignored: TEXT 2, HATCH 1")) << lines[0];
    EXPECT_TRUE(lines[1].ends_with(" s")) << lines[1];

    r = run_cli({"optimize", "--json", "-o", dir.path("out"), with_text, plain}, dir);
    ASSERT_EQ(r.status, 0) << r.err;
    const auto json = lines_of(r.out);
    ASSERT_EQ(json.size(), 2u) << r.out;
    EXPECT_TRUE(json[0].ends_with(", \"ignored\": {\"TEXT\": 2, \"HATCH\": 1}}")) << json[0];
    EXPECT_TRUE(json[1].ends_with(", \"ignored\": {}}")) << json[1];
}

TEST(CliOptimize, FailingFileGivesExitOneAndOthersAreStillDone) {
    TempDir dir;
    const std::string bad = dir.write("a_bad.dxf", "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\nnot-a-number\n");
    const std::string good = write_dxf(dir, "b_good.dxf", broken_square());
    const auto r = run_cli({"optimize", bad, good}, dir);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(bad + ": failed: "), std::string::npos) << r.err;
    EXPECT_NE(r.out.find(good + ": paths 5 -> 1"), std::string::npos) << r.out;
    EXPECT_FALSE(std::filesystem::exists(dir.path("a_bad" + mark + ".dxf")));
    EXPECT_TRUE(std::filesystem::exists(dir.path("b_good" + mark + ".dxf")));
}

TEST(CliOptimize, LinesComeInCollectionOrderWithTwoJobs) {
    TempDir dir;
    // The first file is by far the largest, so the second job finishes the others first.
    std::vector<std::string> files = {write_dxf(dir, "f0.dxf", broken_square(20000))};
    for (const char* name : {"f1.dxf", "f2.dxf", "f3.dxf", "f4.dxf", "f5.dxf"})
        files.push_back(write_dxf(dir, name, broken_square(files.size())));
    const auto r = run_cli({"optimize", "-j2", dir.root.string()}, dir);
    ASSERT_EQ(r.status, 0) << r.err;
    const auto lines = lines_of(r.out);
    ASSERT_EQ(lines.size(), files.size()) << r.out;
    for (std::size_t i = 0; i < files.size(); ++i)
        EXPECT_EQ(lines[i].rfind(files[i] + ": paths ", 0), 0u) << lines[i];
}

// True once process `pid` catches SIGINT (its handler is installed).
bool catches_sigint(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("SigCgt:", 0) == 0) return (std::stoull(line.substr(7), nullptr, 16) & 2u) != 0;
    return false;
}

// The first SIGINT or SIGTERM while the first, large file is being cleaned stops it at its next
// cancel point within about a second: nothing of it is saved, the later files are not started, no
// temporary file is left, and the exit status is 128 + the signal.
TEST(CliOptimize, SignalCancelsTheFileInProgress) {
    const struct {
        int signal, status;
    } cases[] = {{SIGINT, 130}, {SIGTERM, 143}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.signal);
        TempDir dir;
        write_dxf(dir, "a_big.dxf", broken_square(400000));
        write_dxf(dir, "b.dxf", broken_square());
        const auto inputs = dir.listing();
        const pid_t pid = ::fork();
        if (pid == 0) {
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 1);
            ::dup2(null, 2);
            ::execl(DXFCLEAN_CLI_PATH, DXFCLEAN_CLI_PATH, "optimize", "-j1", dir.root.c_str(),
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        while (!catches_sigint(pid)) std::this_thread::sleep_for(std::chrono::microseconds(200));
        std::this_thread::sleep_for(std::chrono::seconds(2));  // inside a_big.dxf's passes
        const auto sent = std::chrono::steady_clock::now();
        ::kill(pid, c.signal);
        int wstatus = 0;
        ::waitpid(pid, &wstatus, 0);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - sent;
        ASSERT_TRUE(WIFEXITED(wstatus));
        EXPECT_EQ(WEXITSTATUS(wstatus), c.status);
        EXPECT_LT(took.count(), 5.0);  // about a second, with room for a busy machine
        EXPECT_EQ(dir.listing(), inputs);
    }
}

// Two named folders holding the same relative file map to one output: the first file whose import
// succeeds takes it, the other is refused; a file that cannot be imported takes nothing. Deeper
// folders are made under -o as the structure is mirrored.
TEST(CliOptimize, MirrorsFoldersAndGivesASharedOutputToTheFirstFileThatImports) {
    struct Case {
        bool first_imports;
        const char* refused;  // the source whose line reports the clash, if any
    };
    const Case cases[] = {{true, "y/p.dxf"}, {false, nullptr}};
    for (const Case& c : cases) {
        TempDir dir;
        write_dxf(dir, "x/deep/er/q.dxf", broken_square());
        if (c.first_imports)
            write_dxf(dir, "x/p.dxf", broken_square());
        else
            dir.write("x/p.dxf", "not a drawing\n");
        write_dxf(dir, "y/p.dxf", broken_square(2));
        const auto r = run_cli({"optimize", "-j2", "-o", dir.path("out"), dir.path("x"),
                                dir.path("y")}, dir);
        EXPECT_EQ(r.status, 1);
        const std::string p_out = dir.path("out/p" + mark + ".dxf");
        EXPECT_TRUE(std::filesystem::exists(dir.path("out/deep/er/q" + mark + ".dxf")));
        console::Capture quiet;
        EXPECT_EQ(dxf::parse(p_out).size(), c.first_imports ? 1u : 3u);  // y's two extra paths
        if (c.refused) {
            EXPECT_NE(r.err.find(dir.path(c.refused) + ": failed: its output " + p_out +
                                 " is already the output of " + dir.path("x/p.dxf")),
                      std::string::npos) << r.err;
        } else {
            EXPECT_NE(r.err.find(dir.path("x/p.dxf") + ": failed: cannot import"), std::string::npos) << r.err;
            EXPECT_NE(r.out.find(dir.path("y/p.dxf") + ": paths 7 -> "), std::string::npos) << r.out;
        }
    }
}
