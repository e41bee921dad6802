/*
 * Runs the built command line program for the tests and hands back its exit status and output. A
 * test makes a TempDir, writes its inputs there, passes the folder to run_cli and then inspects
 * the result and the files left in the folder. JSON reports go through flatten, which lets a
 * Python script turn them into key=value lines, and expect_holds compares the pairs. Both outside
 * programs and the source folder come in as macros set by the build.
 */
#pragma once
// Helpers for the command line tests: a scratch folder and running the built dxfclean-cli.

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace clitest {
namespace fs = std::filesystem;

// Owns its folder and deletes it on destruction, so it is passed by reference: a copy going out of
// scope would remove the folder under the original.
struct TempDir {
    fs::path root;
    TempDir() {
        // Null outside a running test, so a TempDir cannot be a global or static object built
        // before the tests start.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id keeps test programs running side by side apart, the test name the tests
        // within one. A second TempDir in the same test would get the same path and empty the
        // first.
        root = fs::temp_directory_path() / ("dxfclean-cli-" + std::to_string(::getpid()) + "-" +
                                            info->test_suite_name() + "-" + info->name());
        // A process that died before its destructor ran may have left a folder under the same
        // name.
        fs::remove_all(root);
        fs::create_directories(root);
    }
    ~TempDir() { fs::remove_all(root); }
    std::string path(const std::string& rel) const { return (root / rel).string(); }
    std::string write(const std::string& rel, const std::string& content) const {
        fs::create_directories((root / rel).parent_path());
        // The temporary stream is closed at the end of this statement, so the content is on disk
        // before the path is returned.
        std::ofstream(root / rel, std::ios::binary) << content;
        return path(rel);
    }
    // Every name below the folder, relative and sorted.
    std::vector<std::string> listing() const {
        std::vector<std::string> names;
        for (const auto& e : fs::recursive_directory_iterator(root))
            names.push_back(fs::relative(e.path(), root).string());
        // Directory iteration has no fixed order; sorting lets tests compare the whole list.
        std::sort(names.begin(), names.end());
        return names;
    }
};

// A file that cannot be opened gives an empty string, not a failure.
inline std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct CliResult {
    int status = -1;  // exit status, or 128 + signal
    std::string out, err;
};

// Runs dxfclean-cli with `args`; standard output and error are collected through files.
inline CliResult run_cli(const std::vector<std::string>& args, const TempDir& dir) {
    // The capture files lie beside the scratch folder, not in it, so that listing() shows nothing
    // the test or the program did not write.
    const std::string out_path = (dir.root.parent_path() / (dir.root.filename().string() + ".out")).string();
    const std::string err_path = (dir.root.parent_path() / (dir.root.filename().string() + ".err")).string();
    const pid_t pid = ::fork();
    // The child must not return into the test: execv replaces it, and if that fails, _exit ends it
    // with 127 without running the exit handlers inherited from the test program.
    if (pid == 0) {
        const int out = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(out, 1);
        ::dup2(err, 2);
        std::vector<char*> argv;
        std::string exe = DXFCLEAN_CLI_PATH;
        argv.push_back(exe.data());
        // execv wants writable, null-terminated strings. The copy is complete before any pointer
        // is taken, so none of them is moved afterwards.
        std::vector<std::string> copy = args;
        for (auto& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(exe.c_str(), argv.data());
        ::_exit(127);
    }
    int wstatus = 0;
    ::waitpid(pid, &wstatus, 0);
    CliResult r;
    // A crash stays distinct from an ordinary failure: signal 11 gives 139.
    r.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
    r.out = read_file(out_path);
    r.err = read_file(err_path);
    fs::remove(out_path);
    fs::remove(err_path);
    return r;
}

// Runs a shell command; its exit status and what it wrote on standard output and error.
inline CliResult run_shell(const std::string& command) {
    CliResult r;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return r;
    char buf[4096];
    // Reads until the end of the output before pclose; append with a length also keeps zero bytes.
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;) r.out.append(buf, n);
    const int wstatus = ::pclose(pipe);
    r.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    return r;
}

inline std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // A final line break adds no empty line: "a\nb\n" gives two lines and an empty text gives
    // none.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

using Flat = std::map<std::string, std::string>;

// The JSON file as key=value pairs (see flatten_json.py); "invalid" when it does not parse.
inline Flat flatten(const std::string& path) {
    const std::string cmd = std::string("\"") + DXFCLEAN_PYTHON + "\" \"" + DXFCLEAN_SOURCE_DIR +
                            "/tests/cli/flatten_json.py\" \"" + path + "\"";
    Flat flat;
    FILE* pipe = ::popen(cmd.c_str(), "r");
    if (!pipe) return {{"invalid", "no python"}};
    std::string text;
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;) text.append(buf, n);
    if (::pclose(pipe) != 0) return {{"invalid", text}};
    for (const std::string& line : lines_of(text)) {
        // Splits at the first '=', so a value may contain more of them: a=b=c gives key a and
        // value b=c.
        const auto eq = line.find('=');
        flat[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return flat;
}

// Every expected pair is in `flat` with that value.
inline void expect_holds(const Flat& flat, const Flat& expected, const std::string& what) {
    // Values are compared as text, so "0.25" does not match "0.250"; keys in `flat` that are not
    // expected are ignored.
    for (const auto& [key, value] : expected) {
        const auto it = flat.find(key);
        EXPECT_TRUE(it != flat.end() && it->second == value)
            << what << ": " << key << " is " << (it == flat.end() ? "missing" : it->second)
            << ", expected " << value;
    }
}

}  // namespace clitest
