#pragma once
// Whether points lie within a distance of a chord: exactly the test point2seg(p, a, b) <= tol,
// the same nearest point and the same hypot where it matters, but with the square root left out
// where the squared distance is clearly below or above tol². Flattening asks this for every
// control point of every piece it halves.

#include <algorithm>
#include <cmath>

#include "model/geometry.hpp"

namespace dxfclean::dxf {

class NearChord {
  public:
    NearChord(const Point& a, const Point& b, double tol)
        : a_(a),
          dx_(b.x - a.x),
          dy_(b.y - a.y),
          len2_(dx_ * dx_ + dy_ * dy_),
          tol_(tol),
          squares_decide_(tol > 1e-100 && tol < 1e100),
          surely_within_(tol * tol * (1 - kMargin)),
          surely_beyond_(tol * tol * (1 + kMargin)) {}

    bool contains(const Point& p) const {
        // The nearest point of the chord as point2seg finds it, operation for operation.
        double ex = p.x - a_.x, ey = p.y - a_.y;
        if (len2_ != 0.0) {
            const double t = std::clamp((ex * dx_ + ey * dy_) / len2_, 0.0, 1.0);
            ex = p.x - (a_.x + t * dx_);
            ey = p.y - (a_.y + t * dy_);
        }
        if (squares_decide_) {
            const double d2 = ex * ex + ey * ey;
            if (d2 <= surely_within_) return true;
            if (d2 >= surely_beyond_) return false;
        }
        return std::hypot(ex, ey) <= tol_;
    }

  private:
    // The squared distance carries a relative error of a few units of 2^-53 and hypot one unit
    // in the last place: a margin of 2^-40 around tol² leaves no case where the two disagree.
    // It holds while tol² is an ordinary normal number, far from underflow and overflow.
    static constexpr double kMargin = 0x1p-40;

    Point a_;
    double dx_, dy_, len2_;
    double tol_;
    bool squares_decide_;
    double surely_within_, surely_beyond_;
};

}  // namespace dxfclean::dxf
