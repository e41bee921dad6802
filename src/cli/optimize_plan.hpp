#pragma once
// Which collected files "optimize" works on, and where each result goes.

#include <optional>
#include <string>
#include <vector>

#include "cli/output_formats.hpp"

namespace dxfclean::cli {

// A collected DXF file and the folders between the named folder it was found in and the file:
// "" for a file named itself or lying directly in a named folder, else like "sub/deeper/".
struct Source {
    std::string path;
    std::string subfolder;
};

// Collects the DXF files under `inputs` as the desktop program does (same order, same lines for
// other files), remembering each file's subfolder.
std::vector<Source> collect_sources(const std::vector<std::string>& inputs);

// Where the result goes: beside the source, or in out_dir under the source's subfolder, so that
// a named folder's structure is mirrored there.
std::string output_path_for(const Source& source, const std::optional<std::string>& out_dir,
                            OutputFormat format);

struct PlannedOutput {
    OutputFormat format;
    std::string path;
};

struct PlannedFile {
    std::string source;
    std::vector<PlannedOutput> outputs;  // one per format, in the order the formats were given
    std::string problem;  // set when the file cannot be worked on; reported as its failure
    // Earlier planned files (indices, ascending) that would write an output of the same name.
    // The first of them whose import succeeds takes the names and this file is refused; a file
    // that fails to import takes nothing, so this one may have them.
    std::vector<std::size_t> rivals;
};

struct Plan {
    std::vector<PlannedFile> files;
    struct Skipped {
        std::string source;
        std::string reason;
    };
    std::vector<Skipped> skipped;  // in collection order
};

// Outputs of earlier runs and a file collected a second time are skipped. A file gets a problem
// instead of outputs when one of its outputs is a link to a source file (saving writes through
// links). Files whose outputs would have the same name are each other's rivals.
Plan plan_outputs(const std::vector<Source>& collected, const std::optional<std::string>& out_dir,
                  const std::vector<OutputFormat>& formats);

// The failure of a file refused because `holder` took its output names.
std::string taken_problem(const PlannedFile& file, const PlannedFile& holder);

}  // namespace dxfclean::cli
