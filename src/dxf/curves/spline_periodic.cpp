#include "dxf/curves/spline_periodic.hpp"

namespace dxfclean::dxf {

bool is_periodic_form(const SplineData& s) {
    return (s.closed || s.periodic) && s.degree >= 1 && !s.control_points.empty() &&
           s.knots.size() == s.control_points.size() + 1;
}

SplineData wrapped_form(const SplineData& s) {
    SplineData w = s;
    const std::size_t n = s.control_points.size();
    const auto p = static_cast<std::size_t>(s.degree);
    const bool weighted = s.weights.size() == n;
    // Modulo n: a curve of fewer control points than its degree wraps more than once.
    for (std::size_t i = 0; i < p; ++i) {
        w.control_points.push_back(s.control_points[i % n]);
        if (weighted) w.weights.push_back(s.weights[i % n]);
    }
    // Each span of one period comes again one period later: t(i) = t(i - n) + period.
    const double period = s.knots[n] - s.knots[0];
    for (std::size_t i = n + 1; i <= n + 2 * p; ++i) w.knots.push_back(w.knots[i - n] + period);
    return w;
}

}  // namespace dxfclean::dxf
