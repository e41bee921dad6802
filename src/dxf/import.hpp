#pragma once
// DXF import: one file in, one PathList out. Never throws: failures are reported on the console
// and give an empty (or partial, where absorbed) drawing.

#include <string>
#include <vector>

#include "model/geometry.hpp"

namespace dxfclean::dxf {

// Reads `filename` and flattens its model space into polylines. Prints the audit lines, any
// "DXF読み取りエラー: ..." line (with a trace on stderr) and always the summary line
// "parse: <filename> → パス数=<n>".
PathList parse(const std::string& filename);

// Scale, then rotate counter-clockwise about the block origin, then translate.
std::vector<Point> transf(const std::vector<Point>& pts, double insert_x, double insert_y,
                          double x_scale, double y_scale, double rotation_rad);

}  // namespace dxfclean::dxf
