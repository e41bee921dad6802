/*
 * Turns a mixed list of files and folders into a flat list of DXF paths. A folder's sorted entries
 * are fed back through the same function, so a name found in a folder is judged just like one
 * passed in. The set of canonical paths holds the folders open on the way down, which is what ends
 * a loop of links.
 */
#include "dxf/collect.hpp"

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>

#include "common/console.hpp"

namespace dxfclean::dxf {
namespace fs = std::filesystem;

namespace {

std::string last_component(const std::string& path) {
    const auto slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Position of the dot that starts the extension in `name`, or npos.
std::size_t extension_dot(const std::string& name) {
    const auto dot = name.rfind('.');
    if (dot == std::string::npos) return std::string::npos;
    // A name with nothing but dots before its last dot has no extension: "a.dxf" gives 1, while
    // ".dxf" and "..dxf" give npos.
    const bool has_non_dot_before =
        std::any_of(name.begin(), name.begin() + static_cast<long>(dot), [](char c) { return c != '.'; });
    return has_non_dot_before ? dot : std::string::npos;
}

bool is_dxf(const std::string& path) {
    std::string ext = file_extension(path);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // bytes of UTF-8 names can be where char is signed.
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == "dxf";
}

void collect(const std::vector<std::string>& files, std::vector<std::string>& result,
             std::set<fs::path>& on_walk) {
    for (const std::string& f : files) {
        std::error_code ec;
        // With the error code a missing path counts as no folder instead of throwing; it goes on
        // to the extension test, so a listed file need not exist.
        if (fs::is_directory(fs::path(f), ec)) {
            const fs::path canonical = fs::canonical(fs::path(f), ec);
            if (ec || on_walk.count(canonical)) continue;  // a link back into the current walk
            std::vector<std::string> names;
            // Stepping with increment(ec) keeps a failure midway from throwing; the names gathered
            // so far are then dropped below.
            for (fs::directory_iterator it(fs::path(f), ec), end; !ec && it != end;
                 it.increment(ec)) {
                std::string name = it->path().filename().string();
                if (!name.empty() && name[0] != '.') names.push_back(std::move(name));
            }
            if (ec) continue;  // a folder that cannot be listed contributes nothing
            std::sort(names.begin(), names.end());
            std::vector<std::string> entries;
            entries.reserve(names.size());
            const std::string prefix = (!f.empty() && f.back() == '/') ? f : f + "/";
            for (const auto& name : names) entries.push_back(prefix + name);
            // Held only during the recursion: two sibling links to one folder are both walked,
            // while a link to a folder still open is skipped.
            on_walk.insert(canonical);
            collect(entries, result, on_walk);
            on_walk.erase(canonical);
            continue;
        }
        if (is_dxf(f)) {
            result.push_back(f);
        } else {
            console::line("DXFファイルではない:  " + f);
        }
    }
}

}  // namespace

std::string file_extension(const std::string& path) {
    const std::string name = last_component(path);
    const auto dot = extension_dot(name);
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

std::string file_stem(const std::string& path) {
    const std::string name = last_component(path);
    const auto dot = extension_dot(name);
    return dot == std::string::npos ? name : name.substr(0, dot);
}

void coll_dxf(const std::vector<std::string>& files, std::vector<std::string>& result) {
    std::set<fs::path> on_walk;
    collect(files, result, on_walk);
}

}  // namespace dxfclean::dxf
