#pragma once
// The options "optimize" and "run" share for how the cleanup runs and how its result is written:
// --tolerance DIST, --gap DIST, --arcs, --fit-arcs DIST, --cut-order, --direction
// outer-cw|outer-ccw, --by-layer, --keep-layers and the layer options (layer_options.hpp).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cleanup/clean_settings.hpp"
#include "cli/args.hpp"
#include "cli/layer_options.hpp"
#include "dxf/write/curve_writing.hpp"

namespace dxfclean::cli {

struct CleanOptions {
    cleanup::CleanSettings settings;
    bool arcs = false;     // DXF and SVG outputs write runs of equal chords as arcs
    double fit_arcs = 0;   // > 0: DXF and SVG outputs fit paths with lines and arcs within it
    LayerOptions layers;
    bool by_layer = false;     // each layer cleaned as a drawing of its own
    bool keep_layers = false;  // DXF and SVG outputs keep the paths' layers and colours
    // optimize --require-closed=PATTERN[,...]: the layers whose open paths and overlaps count;
    // empty: all of them.
    std::vector<std::string> closed_layers;

    dxf::CurveWriting writing() const { return {arcs, fit_arcs}; }
};

// Takes the current argument when it is one of these options; false otherwise. Throws
// UsageError naming the option and the value for a distance that is not a finite number > 0 or
// a direction that is neither outer-cw nor outer-ccw.
bool read_clean_option(ArgReader& reader, CleanOptions& options);

// "--gap" and "5" -> 5.0; the same errors.
double parse_distance(std::string_view option, const std::string& text);

}  // namespace dxfclean::cli
