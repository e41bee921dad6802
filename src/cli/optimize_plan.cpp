/*
 * Turns the names on the command line into the list of files to work on, each with its output
 * paths. collect_sources finds the drawings and notes their subfolders; plan_outputs then drops
 * earlier outputs and repeats and notes which earlier files compete for the same output. Paths are
 * compared by resolved spelling and, where a file exists, by device and inode. Rivals are indices
 * into the plan's files, so that list must keep its order.
 */
#include "cli/optimize_plan.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <system_error>

#include "dxf/collect.hpp"
#include "dxf/output_name.hpp"

namespace dxfclean::cli {
namespace fs = std::filesystem;

namespace {

std::string folder_of(const std::string& path) {
    // The slash stays on: "a/b/c.dxf" gives "a/b/", and "c.dxf" gives an empty text, so a file
    // name can be appended directly.
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string with_slash(std::string folder) {
    // An empty folder stays empty, because a slash alone would name the root.
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

// Device and inode of an existing file, links followed (saving writes through a link).
std::optional<std::pair<dev_t, ino_t>> identity(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return std::pair{st.st_dev, st.st_ino};
}

// One key for every spelling of the same path, links resolved.
std::string path_key(const std::string& path) {
    std::error_code ec;
    // Unlike `canonical`, this accepts a path whose last parts do not exist yet, as with outputs
    // still to be written. On an error the spelling as given is the key.
    const fs::path canonical = fs::weakly_canonical(path, ec);
    return ec ? path : canonical.string();
}

bool same_file(const std::string& a, const std::string& b) {
    // Two files that cannot be looked up are not the same: `ia` must hold a value before the two
    // are compared.
    const auto ia = identity(a);
    return ia && ia == identity(b);
}

}  // namespace

std::vector<Source> collect_sources(const std::vector<std::string>& inputs) {
    std::vector<Source> sources;
    for (const std::string& input : inputs) {
        std::vector<std::string> found;
        // Each input is walked by itself, so that its own prefix can be cut from the paths found
        // under it.
        dxf::coll_dxf({input}, found);
        std::error_code ec;
        // The walk names every entry "<folder>/<entry>", so what follows that prefix is relative.
        const std::string prefix = fs::is_directory(input, ec) ? with_slash(input) : std::string();
        for (std::string& path : found) {
            // For the input "parts", the path "parts/a/b.dxf" leaves "a/b.dxf" and so the
            // subfolder "a/". A file named directly has none.
            std::string subfolder;
            if (!prefix.empty() && path.compare(0, prefix.size(), prefix) == 0)
                subfolder = folder_of(path.substr(prefix.size()));
            sources.push_back({std::move(path), std::move(subfolder)});
        }
    }
    return sources;
}

std::string output_path_for(const Source& source, const std::optional<std::string>& out_dir,
                            OutputFormat format) {
    // With the output folder "out" and the subfolder "a/" this is "out/a/". Without an output
    // folder the result goes next to its source.
    const std::string folder =
        out_dir ? with_slash(*out_dir) + source.subfolder : folder_of(source.path);
    return folder + dxf::optimized_name(source.path, extension_of(format));
}

std::string taken_problem(const PlannedFile& file, const PlannedFile& holder) {
    // Names the first output only and needs at least one; plan_outputs gives a file one per
    // format.
    return "its output " + file.outputs.front().path + " is already the output of " + holder.source;
}

Plan plan_outputs(const std::vector<Source>& collected, const std::optional<std::string>& out_dir,
                  const std::vector<OutputFormat>& formats) {
    Plan plan;
    // Filled in a pass of its own, since an output of the first file may be a link to a source
    // that comes later in the list.
    std::set<std::pair<dev_t, ino_t>> source_ids;
    for (const Source& source : collected)
        if (!dxf::is_optimized_name(source.path))
            if (const auto id = identity(source.path)) source_ids.insert(*id);
    std::set<std::string> planned_sources;
    std::map<std::string, std::vector<std::size_t>> writers_of_output;
    for (const Source& source : collected) {
        if (dxf::is_optimized_name(source.path)) {
            plan.skipped.push_back({source.path, "the output of an earlier run"});
            continue;
        }
        // Catches the same path reached twice, as when a folder and a file inside it are both
        // given.
        if (!planned_sources.insert(path_key(source.path)).second) {
            plan.skipped.push_back({source.path, "collected a second time"});
            continue;
        }
        PlannedFile file{source.path, {}, {}, {}};
        for (OutputFormat format : formats)
            file.outputs.push_back({format, output_path_for(source, out_dir, format)});
        for (const PlannedOutput& output : file.outputs) {
            // Only files planned before this one are found, so rivals have lower indices and no
            // two files can be each other's rival.
            const auto it = writers_of_output.find(path_key(output.path));
            if (it != writers_of_output.end())
                file.rivals.insert(file.rivals.end(), it->second.begin(), it->second.end());
        }
        // Sharing two outputs with file 0 lists it twice; sorted and made unique, 0, 2, 0 becomes
        // 0, 2.
        std::sort(file.rivals.begin(), file.rivals.end());
        file.rivals.erase(std::unique(file.rivals.begin(), file.rivals.end()), file.rivals.end());
        // The same file under another name (a hard link), headed for the same output.
        if (std::any_of(file.rivals.begin(), file.rivals.end(), [&](std::size_t r) {
                return same_file(plan.files[r].source, file.source);
            })) {
            plan.skipped.push_back({source.path, "collected a second time"});
            continue;
        }
        // Saving to such a name would write over a drawing that is itself an input. The file stays
        // in the plan with its problem, and optimize_into reports it as an error.
        for (const PlannedOutput& output : file.outputs)
            if (const auto id = identity(output.path); id && source_ids.count(*id))
                file.problem = "its output " + output.path + " is a link to a source file";
        // A file with a problem writes nothing, so it is no rival to later ones. The size is the
        // index this file gets from the push_back below, which must therefore come after.
        if (file.problem.empty())
            for (const PlannedOutput& output : file.outputs)
                writers_of_output[path_key(output.path)].push_back(plan.files.size());
        plan.files.push_back(std::move(file));
    }
    return plan;
}

}  // namespace dxfclean::cli
