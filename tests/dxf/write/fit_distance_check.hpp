#pragma once
// An independent judge of a fitted path: the written lines and arcs are sampled finely (with
// trigonometry of its own, not the fitting's), and distances are measured between the samples
// and the path's points and chords both ways, by brute force.

#include <vector>

#include "dxf/write/arc_runs.hpp"
#include "model/geometry.hpp"

namespace fitcheck {

struct Verdict {
    double vertex_to_curve = 0;  // the largest distance of a path point from the written curve
    double curve_to_path = 0;    // the largest excess of a sample over dist + the allowance
                                 // beside its nearest chord (<= 0 everywhere when it keeps to it)
    double kink_degrees = 0;     // the largest change of direction at a joint that is no corner
    double largest_bulge = 0;    // |bulge|: at most 1 for at most a half circle
    bool ends_kept = false;      // the first point, and an open path's last, written exactly
    std::size_t arcs = 0, lines = 0;
};

// `dist` is the distance the fitting was asked for; the allowance is the one the help states.
Verdict judge(const dxfclean::Path& path, const std::vector<dxfclean::dxf::ArcVertex>& written,
              double dist);

struct CircleOf {
    dxfclean::Point centre;
    double radius = 0;
};
// The circle of a written stretch with bulge != 0.
CircleOf circle_of(const dxfclean::Point& from, const dxfclean::Point& to, double bulge);

}  // namespace fitcheck
