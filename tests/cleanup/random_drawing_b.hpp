#pragma once
// Seeded random drawings for the comparisons with the plain-loop versions. Coordinates snap to a
// coarse lattice so that shared end points, collinear overlaps and exact ties are common.

#include <cmath>
#include <random>

#include "model/geometry.hpp"
#include "reference_drawings.hpp"  // readable failure messages for paths

namespace dxfclean::test_b {

struct DrawingShape {
    int paths = 20;
    int max_points = 8;
    double extent = 20;
    double snap = 1;  // lattice step; 0 for free coordinates
    double closed_share = 0.3;
    double spike_share = 0;  // chance that a vertex is followed by a narrow fold
};

inline PathList random_drawing(std::mt19937& rng, const DrawingShape& s) {
    std::uniform_real_distribution<double> coord(0, s.extent), unit(0, 1);
    auto snap = [&](double v) { return s.snap > 0 ? std::round(v / s.snap) * s.snap : v; };
    std::uniform_int_distribution<int> count(1, s.max_points);
    PathList out;
    for (int p = 0; p < s.paths; ++p) {
        Path path;
        path.closed = unit(rng) < s.closed_share;
        const int n = count(rng);
        Point cur{snap(coord(rng)), snap(coord(rng))};
        for (int k = 0; k < n; ++k) {
            path.points.push_back(cur);
            if (unit(rng) < s.spike_share) {
                // Out to a tip and nearly straight back past the base.
                const double ang = unit(rng) * 6.283185307179586, len = 2 + unit(rng) * 6;
                const Point tip{cur.x + len * std::cos(ang), cur.y + len * std::sin(ang)};
                const double back = 0.02 * (unit(rng) - 0.5);
                path.points.push_back(tip);
                cur = {cur.x + 0.3 * std::cos(ang + back * 10) * unit(rng),
                       cur.y + 0.3 * std::sin(ang + back * 10) * unit(rng)};
                continue;
            }
            const double step = s.extent * 0.3;
            cur = {snap(std::clamp(cur.x + (unit(rng) - 0.5) * step, 0.0, s.extent)),
                   snap(std::clamp(cur.y + (unit(rng) - 0.5) * step, 0.0, s.extent))};
        }
        out.push_back(std::move(path));
    }
    return out;
}

}  // namespace dxfclean::test_b
