/*
 * Turns stored spline data into one checked curve and flattens that curve into points. Control
 * points win over fit points, and periodic data is wrapped before any check, so the checks see the
 * final counts. Counts are checked before knots and weights, because the knot check indexes by
 * degree and count. Unusable data ends in an Error.
 */
#include "dxf/curves/spline.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/error.hpp"
#include "dxf/curves/nurbs_fit.hpp"
#include "dxf/curves/nurbs_flatten.hpp"
#include "dxf/curves/spline_periodic.hpp"

namespace dxfclean::dxf {

namespace {

constexpr int kMaxDegree = 32;
// Bounds that keep a damaged or hostile file from exhausting memory or time: the work per span
// and per output point grows with the square of the order.
constexpr std::size_t kMaxPoints = 2'000'000;
constexpr double kMaxWork = 1e8;
constexpr std::size_t kMaxOutputPoints = 4'000'000;

std::string str(std::size_t v) {
    return std::to_string(v);
}

// A cubic costs 16 units per point, degree 32 costs 1089.
std::size_t work_per_point(int degree) {
    const auto order = static_cast<std::size_t>(degree) + 1;
    return order * order;
}

bool finite(Point p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

void check_degree_and_counts(const SplineData& s) {
    const int p = s.degree;
    if (p < 1 || p > kMaxDegree)
        throw Error("spline degree " + std::to_string(p) + " is outside 1 to " +
                    std::to_string(kMaxDegree));
    const std::size_t n = s.control_points.size();
    if (n < static_cast<std::size_t>(p) + 1)
        throw Error("spline of degree " + std::to_string(p) + " needs at least " +
                    std::to_string(p + 1) + " control points, has " + str(n));
    // Up to degree 6 the plain count is the tighter limit; from degree 7 on the work is, down to
    // 91,827 points at degree 32.
    if (n > kMaxPoints ||
        static_cast<double>(n) * static_cast<double>(work_per_point(p)) > kMaxWork)
        throw Error("spline has too many control points (" + str(n) + ") for its degree");
    // An empty knot list passes here, since checked_knots fills it in.
    if (!s.knots.empty() && s.knots.size() != n + static_cast<std::size_t>(p) + 1)
        throw Error("spline has " + str(s.knots.size()) + " knots, " + str(n) +
                    " control points of degree " + std::to_string(p) + " need " +
                    str(n + static_cast<std::size_t>(p) + 1));
    if (!s.weights.empty() && s.weights.size() != n)
        throw Error("spline has " + str(s.weights.size()) + " weights for " + str(n) +
                    " control points");
}

// p + 1 zeros, uniform interior, p + 1 equal end values.
std::vector<double> open_uniform_knots(std::size_t n, std::size_t p) {
    // For n = 6 and p = 3 this gives 0 0 0 0 1 2 3 3 3 3, the n + p + 1 = 10 values needed.
    std::vector<double> knots(p + 1, 0.0);
    for (std::size_t i = 1; i + p < n; ++i) knots.push_back(static_cast<double>(i));
    knots.insert(knots.end(), p + 1, static_cast<double>(n - p));
    return knots;
}

std::vector<double> checked_knots(const SplineData& s) {
    const std::size_t n = s.control_points.size();
    const auto p = static_cast<std::size_t>(s.degree);
    if (s.knots.empty()) return open_uniform_knots(n, p);
    for (std::size_t i = 0; i < s.knots.size(); ++i) {
        if (!std::isfinite(s.knots[i])) throw Error("spline knot value is not a finite number");
        if (i > 0 && s.knots[i] < s.knots[i - 1]) throw Error("spline knot values decrease");
    }
    // Finite knots can still lie an infinite distance apart, as -1e308 and 1e308 do, and
    // evaluation divides by knot differences.
    if (!std::isfinite(s.knots.back() - s.knots.front()))
        throw Error("spline knot values are too large");
    // Guarantees at least one non-empty span in the domain, which nurbs_span needs to find a valid
    // k.
    if (!(s.knots[p] < s.knots[n])) throw Error("spline has an empty parameter range");
    return s.knots;
}

// Weights as given, all 1 when absent. All non-positive weights describe the same curve as their
// negatives; mixed signs put points at infinity between the control points.
std::vector<double> checked_weights(const SplineData& s) {
    std::vector<double> w = s.weights;
    if (w.empty()) w.assign(s.control_points.size(), 1.0);
    for (double v : w)
        if (!std::isfinite(v)) throw Error("spline weight is not a finite number");
    // Weights -1, -2, 0 become 1, 2, -0, and -0 passes the sign test below. All zeros also go
    // through here and are refused last.
    if (std::all_of(w.begin(), w.end(), [](double v) { return v <= 0; }))
        for (double& v : w) v = -v;
    if (std::any_of(w.begin(), w.end(), [](double v) { return v < 0; }))
        throw Error("spline has weights of both signs");
    if (std::all_of(w.begin(), w.end(), [](double v) { return v == 0; }))
        throw Error("spline weights are all zero");
    return w;
}

Nurbs control_point_curve(const SplineData& s) {
    check_degree_and_counts(s);
    Nurbs c;
    c.degree = s.degree;
    c.knots = checked_knots(s);
    const std::vector<double> w = checked_weights(s);
    c.control.reserve(s.control_points.size());
    for (std::size_t i = 0; i < s.control_points.size(); ++i) {
        if (!finite(s.control_points[i]))
            throw Error("spline control point is not a finite number");
        // Two finite factors can overflow when multiplied, such as 1e200 by 1e200, so the product
        // is tested again.
        const HPoint h = to_homogeneous(s.control_points[i], w[i]);
        if (!std::isfinite(h.x) || !std::isfinite(h.y))
            throw Error("spline control point is too large for its weight");
        c.control.push_back(h);
    }
    return c;
}

}  // namespace

Nurbs spline_curve(const SplineData& s) {
    // A closed cubic with 5 control points and 6 knots is wrapped to 8 points and 12 knots, which
    // then meets the usual n + p + 1 rule.
    if (!s.control_points.empty())
        return control_point_curve(is_periodic_form(s) ? wrapped_form(s) : s);
    if (s.fit_points.empty()) throw Error("spline has neither control points nor fit points");
    if (s.fit_points.size() > kMaxPoints)
        throw Error("spline has too many fit points (" + str(s.fit_points.size()) + ")");
    // The stored degree, knots and weights play no part on this path; the result is a cubic.
    return interpolate_fit_points(s.fit_points, s.start_tangent, s.end_tangent);
}

std::vector<Point> flatten_spline(const SplineData& spline, double max_distance) {
    const Nurbs curve = spline_curve(spline);
    // Uses the degree of the built curve, not the stored one, which stays unchecked for fit
    // points; a stored -1 would make the divisor zero. Up to degree 4 the limit is 4,000,000
    // points, at degree 5 it is 2,777,777.
    const std::size_t max_points = std::min<std::size_t>(
        kMaxOutputPoints,
        static_cast<std::size_t>(kMaxWork / static_cast<double>(work_per_point(curve.degree))));
    return flatten_nurbs(curve, max_distance, max_points);
}

}  // namespace dxfclean::dxf
