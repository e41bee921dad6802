#pragma once
// The interchange format of the command line tool: a drawing as JSON,
//   {"paths": [{"points": [[x, y], ...], "closed": bool, "layer": "CUT", "color": 1}, ...],
//    "overlaps": [[[x, y], [x, y]], ...]}
// "color" is an index colour 1..255 or a true colour "#rrggbb"; a path without "layer" is on
// layer "0", one without "color" in colour 7.
// Coordinates are written in the shortest form that reads back to the same double, so a drawing
// survives a write and a read bit for bit. "overlaps" is present only when overlap detection ran.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/geometry.hpp"
#include "model/styles.hpp"

namespace dxfclean::dxf {

struct JsonDrawing {
    PathList paths;
    std::optional<std::vector<OverlapSpan>> overlaps;
    // The layers and colours the paths refer to. Read from JSON, a layer takes the colour of its
    // first path and is neither off nor frozen.
    DrawingStyles styles;
    bool operator==(const JsonDrawing&) const = default;
};

// Parses `text`; errors name `source_name` and the line, e.g.
// "a.json: line 3: expected ',' or ']' after a point, found '}'". A missing "closed" means open;
// members other than "paths", "overlaps", "points", "closed", "layer" and "color" are skipped.
JsonDrawing parse_json_drawing(std::string_view text, const std::string& source_name);

// Throws dxfclean::Error for a coordinate that is not a finite number.
std::string format_json_drawing(const JsonDrawing& drawing);

JsonDrawing read_json_file(const std::string& path);

// Written to a temporary file in the target folder and renamed over the target, so a failure
// never leaves a damaged or partial file behind. Throws dxfclean::Error
// "cannot write <path>: <reason>".
void write_json_file(const std::string& path, const JsonDrawing& drawing);

// Building blocks for other JSON output (report lines).
void append_json_string(std::string& out, std::string_view text);
void append_json_number(std::string& out, double value);

}  // namespace dxfclean::dxf
