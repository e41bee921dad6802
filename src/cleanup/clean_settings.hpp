#pragma once
// What the user may set for an optimisation run: the drawing tolerance of passes 1 to 4 and the
// largest gap that joining and closing bridge. The defaults give the run as it always was.

#include <optional>

namespace dxfclean::cleanup {

// The largest gap pass 5 bridges unless told otherwise, in drawing units.
inline constexpr double default_gap = 2.0;

struct CleanSettings {
    // The drawing tolerance of passes 1 to 4, in drawing units; when absent each of them derives
    // it from the drawing's bounding box as it starts.
    std::optional<double> tolerance;
    // Joining stages at gap × (0.05, 0.25, 0.5, 1.0), closing at gap.
    double gap = default_gap;

    bool operator==(const CleanSettings&) const = default;
};

// A finite number greater than 0: what both settings accept.
bool valid_distance(double value);

}  // namespace dxfclean::cleanup
