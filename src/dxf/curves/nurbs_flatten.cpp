#include "dxf/curves/nurbs_flatten.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/error.hpp"
#include "model/primitives.hpp"

namespace dxfclean::dxf {

namespace {

// Halving a segment more often than this leaves nothing a double can tell apart; a curve that is
// still not flat by then has coordinates too large to be flattened within the distance.
constexpr int kMaxDepth = 56;

HPoint lerp(const HPoint& a, const HPoint& b, double t) {
    return {(1 - t) * a.x + t * b.x, (1 - t) * a.y + t * b.y, (1 - t) * a.w + t * b.w};
}

Point project(const HPoint& h) {
    return {h.x / h.w, h.y / h.w};
}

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
    std::vector<HPoint> next(ctrl.size() + 1);
    for (std::size_t i = 0; i + p <= s; ++i) next[i] = ctrl[i];
    for (std::size_t i = s - m; i < ctrl.size(); ++i) next[i + 1] = ctrl[i];
    for (std::size_t i = s - p + 1; i <= s - m; ++i) {
        const double a = (u - knots[i]) / (knots[i + p] - knots[i]);
        next[i] = lerp(ctrl[i - 1], ctrl[i], a);
    }
    knots.insert(knots.begin() + static_cast<std::ptrdiff_t>(s + 1), u);
    ctrl = std::move(next);
}

// Every projected control point (those of weight 0 add nothing to the curve) within tol of the
// chord from the first to the last.
bool is_flat(const HPoint* q, std::size_t count, double tol) {
    const Point a = project(q[0]);
    const Point b = project(q[count - 1]);
    if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y))
        return false;
    for (std::size_t i = 1; i + 1 < count; ++i) {
        if (q[i].w == 0) continue;
        if (!(point2seg(project(q[i]), a, b) <= tol)) return false;
    }
    return true;
}

// Splits the Bézier segment q at its parameter midpoint into left and right halves.
void split_half(const HPoint* q, std::size_t count, HPoint* left, HPoint* right,
                std::vector<HPoint>& work) {
    work.assign(q, q + count);
    for (std::size_t r = 0; r < count; ++r) {
        left[r] = work[0];
        right[count - 1 - r] = work[count - 1 - r];
        for (std::size_t i = 0; i + 1 + r < count; ++i) work[i] = lerp(work[i], work[i + 1], 0.5);
    }
}

class Flattener {
  public:
    Flattener(std::size_t order, double tol, std::size_t max_points, std::vector<Point>& out)
        : n_(order), tol_(tol), max_points_(max_points), out_(out) {}

    // Appends the end points of the pieces of the Bézier segment q, start point excluded.
    void segment(const std::vector<HPoint>& q) {
        stack_.assign(q.begin(), q.end());
        depth_.assign(1, 0);
        while (!depth_.empty()) {
            const int depth = depth_.back();
            depth_.pop_back();
            const std::size_t top = stack_.size() - n_;
            if (is_flat(&stack_[top], n_, tol_)) {
                emit(project(stack_[top + n_ - 1]));
                stack_.resize(top);
                continue;
            }
            if (depth >= kMaxDepth)
                throw Error(
                    "spline cannot be flattened within the distance: coordinates too large");
            piece_.assign(stack_.begin() + static_cast<std::ptrdiff_t>(top), stack_.end());
            stack_.resize(top + 2 * n_);
            // Right half below the left one so that the left half is taken first.
            split_half(piece_.data(), n_, &stack_[top + n_], &stack_[top], work_);
            depth_.push_back(depth + 1);
            depth_.push_back(depth + 1);
        }
    }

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

  private:
    std::size_t n_;
    double tol_;
    std::size_t max_points_;
    std::vector<Point>& out_;
    std::vector<HPoint> stack_, piece_, work_;
    std::vector<int> depth_;
};

}  // namespace

std::vector<HPoint> span_bezier(const Nurbs& c, std::size_t k) {
    const auto p = static_cast<std::size_t>(c.degree);
    const auto at = [](const auto& v, std::size_t i) {
        return v.begin() + static_cast<std::ptrdiff_t>(i);
    };
    std::vector<double> knots(at(c.knots, k - p), at(c.knots, k + p + 2));
    std::vector<HPoint> ctrl(at(c.control, k - p), at(c.control, k + 1));
    const double a = c.knots[k], b = c.knots[k + 1];
    while (multiplicity(knots, a) < p) insert_knot(knots, ctrl, p, a);
    while (multiplicity(knots, b) < p) insert_knot(knots, ctrl, p, b);
    const std::size_t j = last_index_at_or_below(knots, a);
    return {at(ctrl, j - p), at(ctrl, j + 1)};
}

std::vector<Point> flatten_nurbs(const Nurbs& c, double max_distance, std::size_t max_points) {
    if (!(max_distance > 0) || !std::isfinite(max_distance))
        throw Error("spline flattening needs a positive distance");
    for (const HPoint& h : c.control)
        if (h.w < 0) throw Error("spline has negative weights");
    // Headroom for the rounding of the subdivided control points.
    const double tol = max_distance * 0.99;
    const auto p = static_cast<std::size_t>(c.degree);
    std::vector<Point> out;
    Flattener flattener(p + 1, tol, max_points, out);
    for (std::size_t k = p; k < c.control.size(); ++k) {
        if (!(c.knots[k] < c.knots[k + 1])) continue;
        const std::vector<HPoint> bez = span_bezier(c, k);
        if (!(bez.front().w > 0) || !(bez.back().w > 0))
            throw Error("spline runs through a point at infinity (zero weight)");
        flattener.start(project(bez.front()));
        flattener.segment(bez);
    }
    return out;
}

}  // namespace dxfclean::dxf
