/*
 * Tries the current argument against each shared cleanup option and stores what it finds in
 * CleanOptions. read_clean_option leaves the stepping to its caller's reader.next() loop, though
 * reader.option() may consume the following argument as the value. On false the argument is
 * untouched and the caller must handle it. A repeated value option overwrites the earlier one.
 */
#include "cli/clean_options.hpp"

#include <charconv>

#include "cli/usage.hpp"

namespace dxfclean::cli {

double parse_distance(std::string_view option, const std::string& text) {
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so the end check is what rejects
    // "5mm", where it reads 5 and stops at "m". It also takes no leading space or plus sign.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() ||
        !cleanup::valid_distance(value))
        throw UsageError(std::string(option) +
                         ": expected a finite number greater than 0 (drawing units), not \"" +
                         text + "\"");
    return value;
}

bool read_clean_option(ArgReader& reader, CleanOptions& options) {
    if (reader.is_flag({"--arcs"})) {
        options.arcs = true;
    } else if (reader.is_flag({"--by-layer"})) {
        options.by_layer = true;
    } else if (reader.is_flag({"--keep-layers"})) {
        options.keep_layers = true;
    } else if (read_layer_option(reader, options.layers)) {
    } else if (auto tolerance = reader.option({"--tolerance"})) {
        options.settings.tolerance = parse_distance("--tolerance", *tolerance);
    } else if (auto fit = reader.option({"--fit-arcs"})) {
        options.fit_arcs = parse_distance("--fit-arcs", *fit);
    } else if (auto gap = reader.option({"--gap"})) {
        options.settings.gap = parse_distance("--gap", *gap);
    } else if (reader.is_flag({"--cut-order"})) {
        options.settings.cut_order = true;
    } else if (auto direction = reader.option({"--direction"})) {
        const auto parsed = cleanup::parse_cut_direction(*direction);
        if (!parsed)
            throw UsageError("--direction: expected outer-cw or outer-ccw, not \"" + *direction +
                             "\"");
        options.settings.direction = *parsed;
    } else {
        return false;
    }
    return true;
}

}  // namespace dxfclean::cli
