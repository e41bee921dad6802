/*
 * Throws an Error on each call, without looking at its arguments.
 */
#include "dxf/spline.hpp"

#include "common/error.hpp"

namespace dxfclean::dxf {

std::vector<Point> flatten_spline(const SplineData&, double) {
    throw Error("spline flattening is not available yet");
}

}  // namespace dxfclean::dxf
