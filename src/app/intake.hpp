#pragma once
// File intake: dropped names in, one preview window out.

#include <string>
#include <vector>

#include "app/intake_job.hpp"

namespace dxfclean::frame {
class DrawingFrame;
}

namespace dxfclean::app {

// What a drop reads, from the user's settings (hidden geometry left out unless they ask for it).
// Read on the window's thread, before the reading starts.
dxf::ImportOptions intake_options();

// One preview window with a tab per file, in the given order; a file that could not be read says
// why in its tab. Null when `files` is empty.
frame::DrawingFrame* open_window(std::vector<ReadFile> files);

// Collects the DXF files under `filenames` (folders walked), imports each one and opens one preview
// window with a tab per file, in collection order, all before it returns. Returns that window, or
// null when no DXF file was found (then only the "not a DXF file" lines were printed).
frame::DrawingFrame* open_drawings(const std::vector<std::string>& filenames);

}  // namespace dxfclean::app
