#pragma once
// Which collected files "optimize" works on, and where each result goes.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dxfclean::cli {

// The mark that names a result: "plate.dxf" gives "plate[最適化済み].dxf".
inline constexpr std::string_view optimized_mark = "[最適化済み]";

// True for a name whose stem ends in the mark: the output of an earlier run.
bool is_optimized_output(const std::string& path);

// "<folder of source or out_dir>/<stem>[最適化済み].dxf".
std::string output_path_for(const std::string& source, const std::optional<std::string>& out_dir);

struct PlannedFile {
    std::string source;
    std::string output;
    std::string problem;  // set when the file cannot be worked on; reported as its failure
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
// instead of an output when another source already takes its output name (two "plate.dxf" into
// one DIR), or when its output is a link to a source file (saving writes through links).
Plan plan_outputs(const std::vector<std::string>& collected,
                  const std::optional<std::string>& out_dir);

}  // namespace dxfclean::cli
