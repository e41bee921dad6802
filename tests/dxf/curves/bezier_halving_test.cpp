#include "dxf/curves/bezier_halving.hpp"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace dxfclean;

namespace {

// A segment whose weights are all 1 halves into the very same points on plain points as on
// homogeneous ones, for every degree and for curves from tiny to far from the origin.
TEST(BezierHalving, PlainPointsHalveAsHomogeneousOnesOfWeightOne) {
    std::mt19937_64 rng(9);
    int points = 0;
    for (const double scale : {1e-3, 1.0, 100.0}) {
        std::uniform_real_distribution<double> coordinate(-scale, scale);
        for (std::size_t order = 2; order <= 6; ++order) {
            for (int i = 0; i < 10; ++i) {
                std::vector<Point> plain(order);
                std::vector<dxf::HPoint> homogeneous(order);
                for (std::size_t k = 0; k < order; ++k) {
                    plain[k] = {coordinate(rng) + 1e6, coordinate(rng)};
                    homogeneous[k] = {plain[k].x, plain[k].y, 1};
                }
                std::vector<Point> a, b;
                dxf::BezierHalving<Point>(order, 0.0099).run(plain.data(), [&a](const Point& p) {
                    a.push_back(p);
                });
                dxf::BezierHalving<dxf::HPoint>(order, 0.0099)
                    .run(homogeneous.data(), [&b](const Point& p) { b.push_back(p); });
                EXPECT_EQ(a, b) << "order " << order << ", scale " << scale;
                points += static_cast<int>(a.size());
            }
        }
    }
    EXPECT_GT(points, 1000);
}

}  // namespace
