#pragma once
// What the user may set for an optimisation run: the drawing tolerance of passes 1 to 4 and the
// largest gap that joining and closing bridge, and whether the run ends by putting the paths in
// an order fit for cutting. The defaults give the run as it always was.

#include <optional>

#include "cleanup/order/cut_sense.hpp"

namespace dxfclean::cleanup {

// The largest gap pass 5 bridges unless told otherwise, in drawing units.
inline constexpr double default_gap = 2.0;

struct CleanSettings {
    // The drawing tolerance of passes 1 to 4, in drawing units; when absent each of them derives
    // it from the drawing's bounding box as it starts.
    std::optional<double> tolerance;
    // Joining stages at gap × (0.05, 0.25, 0.5, 1.0), closing at gap.
    double gap = default_gap;
    // After the six steps, the step "order": inside first, short rapid moves (order/cut_order.hpp).
    bool cut_order = false;
    // The senses of closed paths; with cut_order off, the step then only turns paths round.
    CutDirection direction = CutDirection::keep;

    // Whether the run ends with the step "order".
    bool orders() const { return cut_order || direction != CutDirection::keep; }

    bool operator==(const CleanSettings&) const = default;
};

// A finite number greater than 0: what both settings accept.
bool valid_distance(double value);

}  // namespace dxfclean::cleanup
