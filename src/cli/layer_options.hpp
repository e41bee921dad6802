#pragma once
// The layer options "info", "optimize" and "run" share: --include-hidden (what the CAD program
// does not draw comes in too), --layers PATTERN[,...] (only the matching layers) and
// --exclude-layers PATTERN[,...] (the matching layers left out). Patterns ignore case and take
// `*` (any run of characters) and `?` (one character).

#include <string>
#include <string_view>
#include <vector>

#include "cli/args.hpp"
#include "dxf/import/import.hpp"
#include "model/geometry.hpp"
#include "model/styles.hpp"

namespace dxfclean::cli {

struct LayerOptions {
    bool include_hidden = false;
    std::vector<std::string> only;     // --layers; empty: every layer
    std::vector<std::string> exclude;  // --exclude-layers
};

// Takes the current argument when it is one of the three options; false otherwise. Throws
// UsageError for an empty pattern list or an empty pattern.
bool read_layer_option(ArgReader& reader, LayerOptions& options);

// "CUT,eng*" -> {"CUT", "eng*"}; UsageError naming `option` for an empty entry.
std::vector<std::string> parse_patterns(std::string_view option, std::string_view list);

// Whether `name` matches `pattern`, ignoring case.
bool layer_matches(std::string_view pattern, std::string_view name);
bool matches_any(const std::vector<std::string>& patterns, std::string_view name);

// Whether the options keep a layer of that name.
bool keeps_layer(const LayerOptions& options, std::string_view name);

// Leaves out the paths on layers the options do not keep; returns how many paths of which layer
// it left out, in the order of the table.
dxf::LayerCounts apply_layer_choice(PathList& paths, const DrawingStyles& styles,
                                    const LayerOptions& options);

}  // namespace dxfclean::cli
