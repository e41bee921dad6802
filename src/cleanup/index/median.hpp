#pragma once
// The median the indexes size their cells by: of an even count the upper one, so that it is
// always one of the values (the element at position size / 2 once sorted).

#include <algorithm>
#include <cstddef>
#include <vector>

namespace dxfclean::cleanup {

// Reorders `values`, which must not be empty.
inline double upper_median(std::vector<double>& values) {
    const auto mid = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), mid, values.end());
    return *mid;
}

}  // namespace dxfclean::cleanup
