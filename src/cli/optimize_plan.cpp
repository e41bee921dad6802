#include "cli/optimize_plan.hpp"

#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <set>
#include <system_error>

#include "dxf/collect.hpp"

namespace dxfclean::cli {
namespace fs = std::filesystem;

namespace {

std::string folder_of(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Same file: same name, or the same file reached by another name.
bool same_file(const std::string& a, const std::string& b) {
    if (a == b) return true;
    std::error_code ec;
    return fs::equivalent(a, b, ec) && !ec;
}

// Device and inode of an existing file, links followed (saving writes through a link).
std::optional<std::pair<dev_t, ino_t>> identity(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return std::pair{st.st_dev, st.st_ino};
}

// One key for every spelling of the same output path.
std::string output_key(const std::string& output) {
    std::error_code ec;
    const fs::path canonical = fs::weakly_canonical(output, ec);
    return ec ? output : canonical.string();
}

}  // namespace

bool is_optimized_output(const std::string& path) {
    const std::string stem = dxf::file_stem(path);
    return stem.size() >= optimized_mark.size() &&
           stem.compare(stem.size() - optimized_mark.size(), optimized_mark.size(),
                        optimized_mark) == 0;
}

std::string output_path_for(const std::string& source, const std::optional<std::string>& out_dir) {
    std::string folder = folder_of(source);
    if (out_dir) {
        folder = *out_dir;
        if (!folder.empty() && folder.back() != '/') folder += '/';
    }
    return folder + dxf::file_stem(source) + std::string(optimized_mark) + ".dxf";
}

Plan plan_outputs(const std::vector<std::string>& collected,
                  const std::optional<std::string>& out_dir) {
    Plan plan;
    std::map<std::string, std::string> source_of_output;
    std::set<std::pair<dev_t, ino_t>> sources;
    for (const std::string& source : collected)
        if (!is_optimized_output(source))
            if (const auto id = identity(source)) sources.insert(*id);
    for (const std::string& source : collected) {
        if (is_optimized_output(source)) {
            plan.skipped.push_back({source, "the output of an earlier run"});
            continue;
        }
        PlannedFile file{source, output_path_for(source, out_dir), {}};
        const auto [it, fresh] = source_of_output.emplace(output_key(file.output), source);
        if (!fresh) {
            if (same_file(it->second, source)) {
                plan.skipped.push_back({source, "collected a second time"});
                continue;
            }
            file.problem = "its output " + file.output + " is already the output of " + it->second;
        } else if (const auto id = identity(file.output); id && sources.count(*id)) {
            file.problem = "its output " + file.output + " is a link to a source file";
        }
        plan.files.push_back(std::move(file));
    }
    return plan;
}

}  // namespace dxfclean::cli
