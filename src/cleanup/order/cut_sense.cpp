/*
 * Turns the direction asked for and a path's nesting depth into a wanted sense, reads the present
 * sense from the sign of the area, and reverses the path where the two differ.
 */
#include "cleanup/order/cut_sense.hpp"

#include "cleanup/order/path_start.hpp"

namespace dxfclean::cleanup {

std::optional<CutDirection> parse_cut_direction(std::string_view text) {
    if (text == "outer-cw") return CutDirection::outer_cw;
    if (text == "outer-ccw") return CutDirection::outer_ccw;
    return std::nullopt;
}

std::string_view cut_direction_name(CutDirection direction) {
    switch (direction) {
        case CutDirection::outer_cw:
            return "outer-cw";
        case CutDirection::outer_ccw:
            return "outer-ccw";
        case CutDirection::keep:
            break;
    }
    return "keep";
}

double twice_signed_area(const Path& path) {
    const std::vector<Point>& p = path.points;
    if (p.size() < 3) return 0;
    // Relative to the first point, so that a drawing far from the origin keeps its digits.
    double sum = 0;
    for (std::size_t i = 1; i + 1 < p.size(); ++i)
        sum += (p[i].x - p[0].x) * (p[i + 1].y - p[0].y) - (p[i + 1].x - p[0].x) * (p[i].y - p[0].y);
    return sum;
}

std::optional<bool> wants_clockwise(CutDirection direction, std::size_t depth) {
    if (direction == CutDirection::keep) return std::nullopt;
    // Depth 0 is an outer contour, 1 a hole in it, 2 a part inside that hole and so outer again.
    const bool outer = depth % 2 == 0;
    return direction == CutDirection::outer_cw ? outer : !outer;
}

bool set_sense(Path& path, bool clockwise) {
    if (!path.closed) return false;
    const double area = twice_signed_area(path);
    // A negative area means clockwise: (0,0) (0,1) (1,1) (1,0) sums to -1 - 1 = -2, so it stays
    // when clockwise is wanted and is reversed otherwise.
    if (area == 0 || (area < 0) == clockwise) return false;
    reverse_sense(path);
    return true;
}

}  // namespace dxfclean::cleanup
