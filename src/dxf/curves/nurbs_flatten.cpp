#include "dxf/curves/nurbs_flatten.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "common/error.hpp"
#include "dxf/curves/bezier_halving.hpp"

namespace dxfclean::dxf {

namespace {

std::size_t multiplicity(const std::vector<double>& k, double u) {
    const auto [lo, hi] = std::equal_range(k.begin(), k.end(), u);
    return static_cast<std::size_t>(hi - lo);
}

std::size_t last_index_at_or_below(const std::vector<double>& k, double u) {
    return static_cast<std::size_t>(std::upper_bound(k.begin(), k.end(), u) - k.begin()) - 1;
}

// Inserts u once into the local B-spline (knots, ctrl) of degree p (Boehm). u is below the last
// knot and its multiplicity is below p.
void insert_knot(std::vector<double>& knots, std::vector<HPoint>& ctrl, std::size_t p, double u) {
    const std::size_t s = last_index_at_or_below(knots, u);
    const std::size_t m = multiplicity(knots, u);
    // In place: the points from s - m on move up one place, then the p - m new points
    // s - m down to s - p + 1 are made from the top down, each from two not yet overwritten.
    const HPoint moved = ctrl[s - m];
    ctrl.insert(ctrl.begin() + static_cast<std::ptrdiff_t>(s - m), moved);
    for (std::size_t k = 0; k < p - m; ++k) {
        const std::size_t i = s - m - k;
        const double a = (u - knots[i]) / (knots[i + p] - knots[i]);
        ctrl[i] = lerp(ctrl[i - 1], ctrl[i], a);
    }
    knots.insert(knots.begin() + static_cast<std::ptrdiff_t>(s + 1), u);
}

// The points of the flattened curve: a span's start only where the curve jumps, no point twice
// in a row, and no more than max_points.
class FlatOutput {
  public:
    FlatOutput(double tol, std::size_t max_points) : tol_(tol), max_points_(max_points) {}

    // Start of a span: only a real jump (a discontinuous curve) adds a point; the rounding gap
    // between the end of one span and the start of the next does not.
    void start(const Point& p) {
        if (!out_.empty() && std::hypot(p.x - out_.back().x, p.y - out_.back().y) <= tol_ * 1e-6)
            return;
        emit(p);
    }

    void emit(const Point& p) {
        if (!out_.empty() && out_.back() == p) return;
        if (out_.size() >= max_points_)
            throw Error("spline needs more than " + std::to_string(max_points_) +
                        " points to stay within the distance");
        out_.push_back(p);
    }

    std::vector<Point> take() { return std::move(out_); }

  private:
    double tol_;
    std::size_t max_points_;
    std::vector<Point> out_;
};

}  // namespace

SpanBezier::SpanBezier(const Nurbs& c) : c_(c), p_(static_cast<std::size_t>(c.degree)) {
    // Room for the up to 2p insertions of a span.
    knots_.reserve(4 * p_ + 2);
    ctrl_.reserve(3 * p_ + 1);
}

std::span<const HPoint> SpanBezier::operator()(std::size_t k) {
    const std::size_t p = p_;
    const auto at = [](const auto& v, std::size_t i) {
        return v.begin() + static_cast<std::ptrdiff_t>(i);
    };
    knots_.assign(at(c_.knots, k - p), at(c_.knots, k + p + 2));
    ctrl_.assign(at(c_.control, k - p), at(c_.control, k + 1));
    const double a = c_.knots[k], b = c_.knots[k + 1];
    while (multiplicity(knots_, a) < p) insert_knot(knots_, ctrl_, p, a);
    while (multiplicity(knots_, b) < p) insert_knot(knots_, ctrl_, p, b);
    const std::size_t j = last_index_at_or_below(knots_, a);
    return std::span<const HPoint>(ctrl_).subspan(j - p, p + 1);
}

std::vector<Point> flatten_nurbs(const Nurbs& c, double max_distance, std::size_t max_points) {
    if (!(max_distance > 0) || !std::isfinite(max_distance))
        throw Error("spline flattening needs a positive distance");
    for (const HPoint& h : c.control)
        if (h.w < 0) throw Error("spline has negative weights");
    // Headroom for the rounding of the subdivided control points.
    const double tol = max_distance * 0.99;
    const auto p = static_cast<std::size_t>(c.degree);
    FlatOutput out(tol, max_points);
    const auto emit = [&out](const Point& q) { out.emit(q); };
    std::optional<BezierHalving<Point>> plain;
    std::optional<BezierHalving<HPoint>> rational;
    std::vector<Point> plain_points(p + 1);
    SpanBezier span_bezier(c);
    for (std::size_t k = p; k < c.control.size(); ++k) {
        if (!(c.knots[k] < c.knots[k + 1])) continue;
        const std::span<const HPoint> bez = span_bezier(k);
        if (!(bez.front().w > 0) || !(bez.back().w > 0))
            throw Error("spline runs through a point at infinity (zero weight)");
        out.start(project(bez.front()));
        if (std::all_of(bez.begin(), bez.end(), [](const HPoint& h) { return h.w == 1; })) {
            std::transform(bez.begin(), bez.end(), plain_points.begin(), [](const HPoint& h) {
                return Point{h.x, h.y};
            });
            if (!plain) plain.emplace(p + 1, tol);
            plain->run(plain_points.data(), emit);
        } else {
            if (!rational) rational.emplace(p + 1, tol);
            rational->run(bez.data(), emit);
        }
    }
    return out.take();
}

}  // namespace dxfclean::dxf
