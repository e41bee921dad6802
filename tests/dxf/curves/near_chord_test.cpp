#include "dxf/curves/near_chord.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "model/primitives.hpp"

using namespace dxfclean;

namespace {

// Points placed a hair inside and outside the distance of random chords (beside them and past
// their ends), on chords of one point, and values that are not finite: the answer is always that
// of point2seg(p, a, b) <= tol.
TEST(NearChord, AnswersAsPointToSegmentDistance) {
    std::mt19937_64 rng(3);
    std::uniform_real_distribution<double> coordinate(-1e4, 1e4);
    std::uniform_real_distribution<double> along(-0.3, 1.3);
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double scales[] = {1 - 0x1p-38, 1 - 0x1p-40, 1 - 0x1p-41, 1 - 0x1p-52, 1,
                             1 + 0x1p-52, 1 + 0x1p-41, 1 + 0x1p-40, 1 + 0x1p-38};
    int checked = 0;
    for (const double tol : {0.0099, 1e-7, 3.0, 1e-120, 1e120}) {
        for (int i = 0; i < 2000; ++i) {
            const Point a{coordinate(rng), coordinate(rng)};
            const Point b = i % 10 == 0 ? a : Point{coordinate(rng), coordinate(rng)};
            const dxf::NearChord chord(a, b, tol);
            const double t = along(rng);
            const double dx = b.x - a.x, dy = b.y - a.y;
            const double len = std::hypot(dx, dy);
            const double nx = len == 0 ? 1 : -dy / len, ny = len == 0 ? 0 : dx / len;
            const Point foot{a.x + std::clamp(t, 0.0, 1.0) * dx,
                             a.y + std::clamp(t, 0.0, 1.0) * dy};
            for (const double scale : scales) {
                const Point p{foot.x + nx * tol * scale, foot.y + ny * tol * scale};
                EXPECT_EQ(chord.contains(p), point2seg(p, a, b) <= tol)
                    << a.x << " " << a.y << " " << b.x << " " << b.y << " " << p.x << " " << p.y;
                ++checked;
            }
        }
        const dxf::NearChord chord({0, 0}, {1, 0}, tol);
        for (const Point p : {Point{nan, 0}, Point{0, inf}, Point{inf, inf}, Point{-inf, nan}}) {
            EXPECT_EQ(chord.contains(p), point2seg(p, {0, 0}, {1, 0}) <= tol);
        }
    }
    EXPECT_EQ(checked, 5 * 2000 * 9);
}

}  // namespace
