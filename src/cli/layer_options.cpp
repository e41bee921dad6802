/*
 * Reads the layer options and decides by layer name which paths of a drawing stay. Patterns gather
 * in LayerOptions; matching folds the case of pattern and name and compares them code point by
 * code point. apply_layer_choice asks once for each layer of the drawing's table, then splits the
 * path list by those answers and counts what went.
 */
#include "cli/layer_options.hpp"

#include <optional>

#include "cli/usage.hpp"
#include "dxf/text/utf8.hpp"
#include "model/layer_paths.hpp"

namespace dxfclean::cli {
namespace {

// The code points of `text` case-folded; a byte that is no UTF-8 stands for itself.
std::u32string folded(std::string_view text) {
    const std::string lower = dxf::fold_case(text);
    std::u32string out;
    std::size_t pos = 0;
    while (pos < lower.size()) {
        const std::size_t before = pos;
        if (const auto cp = dxf::next_code_point(lower, pos)) {
            out += static_cast<char32_t>(*cp);
        } else {
            out += static_cast<char32_t>(static_cast<unsigned char>(lower[before]));
            // Steps exactly one byte past the bad one, wherever the failed call left `pos`, so the
            // loop moves on and later characters are still read.
            pos = before + 1;
        }
    }
    return out;
}

// `*` and `?` over code points, with the usual backtracking to the last star.
bool wildcard(const std::u32string& p, const std::u32string& s) {
    // `star` is the last star seen and `mark` where its run ends in `s`. With "a*c" and "abcc" the
    // star first takes nothing, then "b"; the first "c" matches but leaves the pattern used up too
    // early, so the run grows to "bc" and the last "c" fits.
    std::size_t i = 0, j = 0, star = std::u32string::npos, mark = 0;
    while (j < s.size()) {
        if (i < p.size() && (p[i] == U'?' || p[i] == s[j])) {
            ++i;
            ++j;
        } else if (i < p.size() && p[i] == U'*') {
            star = i++;
            mark = j;
        } else if (star != std::u32string::npos) {
            i = star + 1;
            j = ++mark;
        } else {
            return false;
        }
    }
    while (i < p.size() && p[i] == U'*') ++i;
    // Only stars may be left over, since they match nothing as well: "cut*" takes "cut", "cut?"
    // does not.
    return i == p.size();
}

}  // namespace

std::vector<std::string> parse_patterns(std::string_view option, std::string_view list) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        // Without a further comma the entry ends at the end of the list. "CUT,eng*" gives commas
        // at 3 and 8, and 8 is the size, so "eng*" is the last entry.
        const std::size_t comma = std::min(list.find(',', start), list.size());
        const std::string_view entry = list.substr(start, comma - start);
        // Also catches a comma at either end and two in a row: "A," leaves an empty entry at
        // position 2.
        if (entry.empty())
            throw UsageError(std::string(option) +
                             ": expected layer names or patterns, comma-separated, not \"" +
                             std::string(list) + "\"");
        out.emplace_back(entry);
        if (comma == list.size()) return out;
        start = comma + 1;
    }
}

bool read_layer_option(ArgReader& reader, LayerOptions& options) {
    if (reader.is_flag({"--include-hidden"})) {
        options.include_hidden = true;
    } else if (auto only = reader.option({"--layers"})) {
        // Appends, so a repeated option adds its patterns to the earlier ones.
        for (std::string& p : parse_patterns("--layers", *only)) options.only.push_back(std::move(p));
    } else if (auto exclude = reader.option({"--exclude-layers"})) {
        for (std::string& p : parse_patterns("--exclude-layers", *exclude))
            options.exclude.push_back(std::move(p));
    } else {
        return false;
    }
    return true;
}

bool layer_matches(std::string_view pattern, std::string_view name) {
    return wildcard(folded(pattern), folded(name));
}

bool matches_any(const std::vector<std::string>& patterns, std::string_view name) {
    for (const std::string& p : patterns)
        if (layer_matches(p, name)) return true;
    return false;
}

bool keeps_layer(const LayerOptions& options, std::string_view name) {
    // An empty `only` list restricts nothing. Exclusion has the last word: a layer matching both
    // lists is left out.
    if (!options.only.empty() && !matches_any(options.only, name)) return false;
    return !matches_any(options.exclude, name);
}

dxf::LayerCounts apply_layer_choice(PathList& paths, const DrawingStyles& styles,
                                    const LayerOptions& options) {
    if (options.only.empty() && options.exclude.empty()) return {};
    // One flag per layer at its place in the table; `counts` below uses the same index.
    LayerChoice chosen(styles.layers().size());
    for (std::size_t i = 0; i < chosen.size(); ++i)
        chosen[i] = keeps_layer(options, styles.layers()[i].name);
    PathList left_out;
    PathList kept = select_layers(paths, styles, chosen, &left_out);
    std::vector<std::uint64_t> counts(chosen.size(), 0);
    for (const Path& p : left_out) ++counts[styles.layer_index(p)];
    dxf::LayerCounts out;
    for (std::size_t i = 0; i < counts.size(); ++i)
        if (counts[i] > 0) out.emplace_back(styles.layers()[i].name, counts[i]);
    paths = std::move(kept);
    return out;
}

}  // namespace dxfclean::cli
