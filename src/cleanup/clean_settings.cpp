/*
 * Tests whether a setting is usable: NaN, infinities, zero and negatives fail.
 */
#include "cleanup/clean_settings.hpp"

#include <cmath>

namespace dxfclean::cleanup {

bool valid_distance(double value) {
    return std::isfinite(value) && value > 0;
}

}  // namespace dxfclean::cleanup
