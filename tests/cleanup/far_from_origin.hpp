#pragma once
// Drawings moved far from the origin, for the comparisons of the fast passes with the plain loops.
// There a coordinate's rounding is many times the drawing's own small distances, so the indexes'
// rounding margins, not luck, must keep every candidate; and past the grid keys' range both forms
// must fail alike.

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "common/error.hpp"
#include "model/geometry.hpp"
#include "reference_drawings.hpp"  // readable failure messages for paths

namespace dxfclean::reference {

// One offset past 1e7, one past 1e9, a large negative one where a coordinate's rounding step
// (1/8 there) is as coarse as the drawings' tolerances, so that near ties at every gate and cell
// border are common, and one where the grid keys of small cells no longer fit in 64 bits.
inline constexpr Point far_offsets[] = {{1.25e7, -3e7}, {2e9, 1e9}, {-1e15, -1e15}, {3e18, -1e18}};

inline PathList shifted(PathList paths, const Point& by) {
    for (Path& path : paths)
        for (Point& p : path.points) p = {p.x + by.x, p.y + by.y};
    return paths;
}

// What a step leaves: the drawing, or the message it failed with.
struct Outcome {
    PathList paths;
    std::string error;
    bool operator==(const Outcome&) const = default;
};

inline void PrintTo(const Outcome& o, std::ostream* os) {
    if (!o.error.empty()) {
        *os << "error: " << o.error;
        return;
    }
    *os << o.paths.size() << " paths:";
    for (const Path& p : o.paths) *os << " ", dxfclean::PrintTo(p, os);
}

template <class Step>
Outcome outcome_of(PathList paths, Step&& step) {
    try {
        step(paths);
        return {std::move(paths), {}};
    } catch (const Error& e) {
        return {{}, e.what()};
    }
}

// The seeded reference drawings moved to every far offset: the fast and the plain step must leave
// the same drawing or fail with the same message.
template <class Fast, class Plain>
void expect_same_far_from_origin(Fast&& fast, Plain&& plain, std::uint64_t seeds = 60) {
    for (const Point& offset : far_offsets)
        for (std::uint64_t seed = 1; seed <= seeds; ++seed) {
            const PathList drawing = shifted(random_drawing(seed), offset);
            ASSERT_EQ(outcome_of(drawing, fast), outcome_of(drawing, plain))
                << "seed " << seed << " offset " << offset.x << ", " << offset.y;
        }
}

}  // namespace dxfclean::reference
