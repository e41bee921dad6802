#pragma once
// DXF import: one file in, one PathList out. Never throws (but for common/cancel.hpp's
// RunCancelled, when the thread's work was asked to stop): failures are reported on the console
// and give an empty drawing.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/geometry.hpp"
#include "model/styles.hpp"

namespace dxfclean::dxf {

// Bounds on the work one file may cause, so that nested block references cannot exhaust memory
// or time; past them the import of the file fails with a message saying so.
struct ImportLimits {
    std::uint64_t max_points = 50'000'000;         // points generated, block copies included
    std::uint64_t max_entity_visits = 50'000'000;  // entities walked, block contents per reference
};

// Whether what the CAD program does not draw comes in too: entities on layers that are off or
// frozen, invisible ones and those placed by invisible references or references on frozen layers.
// Left out by default.
struct ImportOptions {
    bool include_hidden = false;
};

// Counts by layer name, in the order of the drawing's layer table.
using LayerCounts = std::vector<std::pair<std::string, std::uint64_t>>;

// "construction 7<separator>hidden 2"; "" when there are none.
std::string describe_layer_counts(const LayerCounts& counts, std::string_view separator);

// Reads `filename` and flattens its model space into polylines. Prints the audit lines, any
// "DXF読み取りエラー: ..." line (with a trace on stderr) and always the summary line
// "parse: <filename> → パス数=<n>".
PathList parse(const std::string& filename);
PathList parse(const std::string& filename, const ImportLimits& limits);

// What an import gives besides the paths: the drawing's length unit, for outputs with a
// physical size, and why a file could not be read, for a window to show. The paths are exactly
// those parse() returns.
// Entities import takes no geometry from (TEXT, HATCH, DIMENSION, ...), by upper-case type name:
// the most frequent first, equal counts by name. Entities of expanded blocks count once per copy.
using IgnoredCounts = std::vector<std::pair<std::string, std::uint64_t>>;

// "TEXT 12<separator>HATCH 3"; "" when nothing was ignored.
std::string describe_ignored(const IgnoredCounts& ignored, std::string_view separator);

struct ImportedDrawing {
    PathList paths;
    std::int64_t insunits = 0;  // the header's $INSUNITS code; 0 when absent or on failure
    std::string error;  // the message of the "DXF読み取りエラー: " line; empty when the file was read
    IgnoredCounts ignored;  // empty on failure
    // The layers and colours the paths refer to (Path::style); the file's whole LAYER table.
    DrawingStyles styles;
    // The entities left out as hidden, by layer, once per copy of a block; empty on failure.
    LayerCounts hidden;
};
ImportedDrawing import_drawing(const std::string& filename, const ImportLimits& limits = {},
                               const ImportOptions& options = {});

// The same for a file already in memory; `name` stands for the file in every console line.
PathList parse_bytes(std::string_view bytes, const std::string& name,
                     const ImportLimits& limits = {});
ImportedDrawing import_bytes(std::string_view bytes, const std::string& name,
                             const ImportLimits& limits = {}, const ImportOptions& options = {});

// Scale, then rotate counter-clockwise about the block origin, then translate.
std::vector<Point> transf(const std::vector<Point>& pts, double insert_x, double insert_y,
                          double x_scale, double y_scale, double rotation_rad);

}  // namespace dxfclean::dxf
