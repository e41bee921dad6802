#pragma once
// Reading and writing a drawing by file type: .dxf through DXF import and export, .json in the
// interchange format.

#include <cstdint>
#include <optional>
#include <string>

#include "dxf/import/import.hpp"
#include "json/json_io.hpp"
#include "dxf/write/curve_writing.hpp"

namespace dxfclean::cli {

enum class FileFormat { dxf, json };

// By the extension (any case); nothing for any other name.
std::optional<FileFormat> format_of(const std::string& path);

// Reads `path`. DXF import prints its own console lines; a DXF file that import could not read
// is a failure here. Throws dxfclean::Error naming the file and the problem.
dxf::JsonDrawing load_drawing(const std::string& path);
// The same, also giving the $INSUNITS code of a DXF file (0 for a .json file).
dxf::JsonDrawing load_drawing(const std::string& path, std::int64_t& insunits);
// The same with the import's options; `hidden` gets what a DXF import left out as hidden.
dxf::JsonDrawing load_drawing(const std::string& path, std::int64_t& insunits,
                              const dxf::ImportOptions& options, dxf::LayerCounts& hidden);

// The same for a DXF file, keeping the drawing's length unit.
dxf::ImportedDrawing import_dxf_file(const std::string& path,
                                     const dxf::ImportOptions& options = {});

// Writes `drawing` to `path`; a .dxf file holds only the paths, shaped by `writing` (runs of
// equal chords as arcs, or paths fitted with lines and arcs), with `keep_layers` on their layers
// in their colours, and gives their vertices as held and as written; a .json file gives nothing.
// The target is replaced in one step, so a failure leaves no partial file. Throws
// dxfclean::Error naming the file.
std::optional<dxf::VertexCounts> save_drawing(const std::string& path,
                                              const dxf::JsonDrawing& drawing,
                                              const dxf::CurveWriting& writing = {},
                                              bool keep_layers = false);

}  // namespace dxfclean::cli
