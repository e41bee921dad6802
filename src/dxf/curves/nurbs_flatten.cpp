#include "dxf/curves/nurbs_flatten.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/error.hpp"
#include "dxf/curves/near_chord.hpp"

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

// Every projected control point (those of weight 0 add nothing to the curve) within tol of the
// chord from the first to the last.
bool is_flat(const HPoint* q, std::size_t count, double tol) {
    const Point a = project(q[0]);
    const Point b = project(q[count - 1]);
    if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y))
        return false;
    const NearChord chord(a, b, tol);
    for (std::size_t i = 1; i + 1 < count; ++i) {
        if (q[i].w == 0) continue;
        if (!chord.contains(project(q[i]))) return false;
    }
    return true;
}

// Splits the Bézier segment in `work` (which it overwrites) at its parameter midpoint into left
// and right halves.
void split_half(HPoint* work, std::size_t count, HPoint* left, HPoint* right) {
    for (std::size_t r = 0; r < count; ++r) {
        left[r] = work[0];
        right[count - 1 - r] = work[count - 1 - r];
        for (std::size_t i = 0; i + 1 + r < count; ++i) work[i] = lerp(work[i], work[i + 1], 0.5);
    }
}

class Flattener {
  public:
    // Pieces waiting to be tested: below the one being halved lies at most one right half of
    // every depth above it, so kMaxDepth + 2 pieces are room enough.
    Flattener(std::size_t order, double tol, std::size_t max_points, std::vector<Point>& out)
        : n_(order),
          tol_(tol),
          max_points_(max_points),
          out_(out),
          stack_((kMaxDepth + 2) * order),
          piece_(order),
          depth_(kMaxDepth + 2) {}

    // Appends the end points of the pieces of the Bézier segment q, start point excluded.
    void segment(const std::vector<HPoint>& q) {
        std::copy(q.begin(), q.end(), stack_.begin());
        depth_[0] = 0;
        std::size_t pieces = 1;
        while (pieces > 0) {
            --pieces;
            HPoint* top = &stack_[pieces * n_];
            const int depth = depth_[pieces];
            if (is_flat(top, n_, tol_)) {
                emit(project(top[n_ - 1]));
                continue;
            }
            if (depth >= kMaxDepth)
                throw Error(
                    "spline cannot be flattened within the distance: coordinates too large");
            std::copy(top, top + n_, piece_.begin());
            // Right half below the left one so that the left half is taken first.
            split_half(piece_.data(), n_, top + n_, top);
            depth_[pieces] = depth_[pieces + 1] = depth + 1;
            pieces += 2;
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
    std::vector<HPoint> stack_, piece_;
    std::vector<int> depth_;
};

}  // namespace

std::vector<HPoint> span_bezier(const Nurbs& c, std::size_t k) {
    const auto p = static_cast<std::size_t>(c.degree);
    const auto at = [](const auto& v, std::size_t i) {
        return v.begin() + static_cast<std::ptrdiff_t>(i);
    };
    // Room for the up to 2p insertions from the start.
    std::vector<double> knots;
    std::vector<HPoint> ctrl;
    knots.reserve(4 * p + 2);
    ctrl.reserve(3 * p + 1);
    knots.assign(at(c.knots, k - p), at(c.knots, k + p + 2));
    ctrl.assign(at(c.control, k - p), at(c.control, k + 1));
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
