/*
 * Builds a repeatable test sheet in two stages: parts are laid out in rows with their holes and
 * lines, then path order, direction and start vertex are scrambled. One generator feeds both
 * stages, so adding, removing or moving a single draw changes everything generated after it for
 * the same seed.
 */
#include "support/parts_sheet.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

namespace dxfclean::test {
namespace {

Path circle(double cx, double cy, double r, int sides) {
    Path path;
    path.closed = true;
    // The first vertex is not repeated at the end; the closed flag supplies the last side.
    for (int k = 0; k < sides; ++k) {
        const double a = 2 * std::numbers::pi * k / sides;
        path.points.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return path;
}

// An outline of w x h with a notch in its top edge.
Path notched(double x, double y, double w, double h) {
    return {{{x, y},
             {x + w, y},
             {x + w, y + h},
             {x + 0.6 * w, y + h},
             {x + 0.6 * w, y + 0.8 * h},
             {x + 0.4 * w, y + 0.8 * h},
             {x + 0.4 * w, y + h},
             {x, y + h}},
            true};
}

}  // namespace

PathList shuffled_parts_sheet(std::size_t parts, unsigned seed) {
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    PathList paths;
    const auto columns = static_cast<std::size_t>(std::ceil(std::sqrt(double(parts))));
    for (std::size_t i = 0; i < parts; ++i) {
        // Parts cannot overlap: a shift below 15 plus a width below 100 stays under the pitch of
        // 120.
        const double x = double(i % columns) * 120 + unit(rng) * 15;
        const double y = double(i / columns) * 120 + unit(rng) * 15;
        const double w = 70 + unit(rng) * 30, h = 70 + unit(rng) * 30;
        if (i % 3 == 0) {
            paths.push_back(circle(x + w / 2, y + h / 2, std::min(w, h) / 2, 48));
        } else {
            paths.push_back(notched(x, y, w, h));
        }
        // Up to three holes sit 0.15 * w apart, at least 10.5, while their radii stay below 5, so
        // they keep clear of each other.
        const int holes = static_cast<int>(i % 4);
        for (int k = 0; k < holes; ++k)
            paths.push_back(circle(x + w * (0.35 + 0.15 * k), y + h * 0.3, 3 + unit(rng) * 2, 16));
        if (i % 5 == 0) paths.push_back({{{x + 0.2 * w, y + 0.5 * h}, {x + 0.38 * w, y + 0.5 * h}}, false});
        if (i % 7 == 0) {  // a large hole with a small part, itself with a hole, inside it
            const double cx = x + w * 0.55, cy = y + h * 0.62;
            paths.push_back(circle(cx, cy, 12, 32));
            paths.push_back(circle(cx, cy, 7, 24));
            paths.push_back(circle(cx, cy, 2.5, 12));
        }
    }
    std::shuffle(paths.begin(), paths.end(), rng);
    for (Path& path : paths) {
        if (unit(rng) < 0.5) std::reverse(path.points.begin(), path.points.end());
        // Only a closed path keeps its shape whichever vertex comes first. The closed paths built
        // here all have points, so the modulus is not zero.
        if (path.closed)
            std::rotate(path.points.begin(),
                        path.points.begin() + static_cast<std::ptrdiff_t>(rng() % path.points.size()),
                        path.points.end());
    }
    return paths;
}

}  // namespace dxfclean::test
