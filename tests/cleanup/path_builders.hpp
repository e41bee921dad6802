#pragma once
// Short spellings of paths for tables of test drawings.

#include <utility>
#include <vector>

#include "model/geometry.hpp"

namespace dxfclean::test {

inline Path open(std::vector<Point> pts) {
    return {std::move(pts), false};
}
inline Path closed(std::vector<Point> pts) {
    return {std::move(pts), true};
}
inline Path square(double x, double y, double side) {
    return closed({{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}});
}

}  // namespace dxfclean::test
