#pragma once
// A segment as the pair searches see it: its two ends.

#include "model/geometry.hpp"

namespace dxfclean::cleanup::detail {

struct SegmentEnds {
    Point a, b;
};

}  // namespace dxfclean::cleanup::detail
