#pragma once
// File intake: dropped names in, one preview window out.

#include <string>
#include <vector>

namespace dxfclean::frame {
class DrawingFrame;
}

namespace dxfclean::app {

// Collects the DXF files under `filenames` (folders walked), imports each one and opens one preview
// window with a tab per file, in collection order. Returns that window, or null when no DXF file
// was found (then only the "not a DXF file" lines were printed).
frame::DrawingFrame* open_drawings(const std::vector<std::string>& filenames);

}  // namespace dxfclean::app
