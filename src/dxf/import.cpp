/*
 * Maps points through scale, rotation and translation into the space they are placed in.
 */
#include "dxf/import.hpp"

#include <cmath>

#include "common/console.hpp"

namespace dxfclean::dxf {

PathList parse(const std::string& filename) {
    // Placeholder until the reader lands.
    console::line("parse: " + filename + " → パス数=0");
    return {};
}

std::vector<Point> transf(const std::vector<Point>& pts, double insert_x, double insert_y,
                          double x_scale, double y_scale, double rotation_rad) {
    const double c = std::cos(rotation_rad), s = std::sin(rotation_rad);
    std::vector<Point> out;
    out.reserve(pts.size());
    for (const Point& p : pts) {
        // Scaling before rotation matters when the two scales differ: (1, 0) with scales 2 and 1,
        // a quarter turn and insert (10, 5) becomes (2, 0), then (0, 2), then (10, 7).
        const double sx = p.x * x_scale, sy = p.y * y_scale;
        out.push_back({sx * c - sy * s + insert_x, sx * s + sy * c + insert_y});
    }
    return out;
}

}  // namespace dxfclean::dxf
