/*
 * Evaluates a curve at one parameter with de Boor's algorithm. The parameter is clamped to the
 * domain, its non-empty span is looked up, and the p + 1 control points of that span are blended
 * in homogeneous form, with the division by the weight left to the end. Knots and counts must
 * already be consistent.
 */
#include "dxf/curves/nurbs.hpp"

#include <algorithm>

namespace dxfclean::dxf {

std::pair<double, double> nurbs_domain(const Nurbs& c) {
    const auto p = static_cast<std::size_t>(c.degree);
    return {c.knots[p], c.knots[c.control.size()]};
}

std::size_t nurbs_span(const Nurbs& c, double u) {
    const auto p = static_cast<std::size_t>(c.degree);
    const std::size_t n = c.control.size();
    // Last k in [p, n) with knots[k] <= u, then step back over empty spans at the domain's end.
    const auto first = c.knots.begin() + static_cast<std::ptrdiff_t>(p);
    const auto last = c.knots.begin() + static_cast<std::ptrdiff_t>(n);
    // With p = 2, n = 4 and knots 0 0 0 1 2 2 2, both u = 1 and u = 2 give k = 3.
    auto it = std::upper_bound(first, last, u);
    std::size_t k = it == first ? p : static_cast<std::size_t>(it - c.knots.begin()) - 1;
    while (k > p && !(c.knots[k] < c.knots[k + 1])) --k;
    while (k + 1 < n && !(c.knots[k] < c.knots[k + 1])) ++k;
    return k;
}

HPoint nurbs_hpoint(const Nurbs& c, double u) {
    const auto [lo, hi] = nurbs_domain(c);
    u = std::clamp(u, lo, hi);
    const auto p = static_cast<std::size_t>(c.degree);
    const std::size_t k = nurbs_span(c, u);
    std::vector<HPoint> d(c.control.begin() + static_cast<std::ptrdiff_t>(k - p),
                          c.control.begin() + static_cast<std::ptrdiff_t>(k + 1));
    const std::vector<double>& t = c.knots;
    for (std::size_t r = 1; r <= p; ++r) {
        // Downward, because d[j] still needs d[j - 1] of the previous round.
        for (std::size_t j = p; j >= r; --j) {
            const double lo_knot = t[j + k - p];
            // The divisor spans at least [t[k], t[k + 1]], which is not empty.
            const double a = (u - lo_knot) / (t[j + 1 + k - r] - lo_knot);
            d[j] = {(1 - a) * d[j - 1].x + a * d[j].x, (1 - a) * d[j - 1].y + a * d[j].y,
                    (1 - a) * d[j - 1].w + a * d[j].w};
        }
    }
    return d[p];
}

Point nurbs_point(const Nurbs& c, double u) {
    const HPoint h = nurbs_hpoint(c, u);
    return {h.x / h.w, h.y / h.w};
}

}  // namespace dxfclean::dxf
