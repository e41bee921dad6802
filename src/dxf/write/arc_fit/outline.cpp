#include "dxf/write/arc_fit/outline.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace dxfclean::dxf::arc_fit {
namespace {

constexpr double kCorner = kCornerDegrees * std::numbers::pi / 180;

// How far the circle through a, b and c bulges beyond its chord of length `chord` (a-b or b-c):
// chord / 2 * tan(central angle / 4).
double sagitta(const Point& a, const Point& b, const Point& c, double chord) {
    const Vec u = b - a, v = c - b, w = c - a;
    const double area2 = std::abs(cross(u, v));
    if (!(area2 > 0)) return 0;
    const double radius = length(u) * length(v) * length(w) / (2 * area2);
    const double half_angle = std::asin(std::min(1.0, chord / (2 * radius)));
    return chord / 2 * std::tan(half_angle / 2);
}

}  // namespace

Outline::Outline(const Path& path, double merge) : closed_(path.closed) {
    // Points a hair apart make chords without a direction: one of them is enough. An open
    // path's last point is the one kept at its end.
    const auto same = [merge](const Point& a, const Point& b) {
        return std::abs(a.x - b.x) <= merge && std::abs(a.y - b.y) <= merge;
    };
    for (const Point& p : path.points) {
        if (q_.empty() || !same(p, q_.back()))
            q_.push_back(p);
        else if (!closed_ && &p == &path.points.back() && q_.size() > 1)
            q_.back() = p;
    }
    if (closed_) {
        while (q_.size() > 1 && same(q_.back(), q_.front())) q_.pop_back();
        if (q_.size() >= 3)
            q_.push_back(q_.front());
        else
            closed_ = false;  // too few points to fit; written as they are
    }
    const std::size_t m = q_.size();
    len_.assign(m, 0.0);
    for (std::size_t k = 0; k + 1 < m; ++k) len_[k] = length(q_[k + 1] - q_[k]);
    turn_.assign(m, 0.0);
    for (std::size_t k = 1; k + 1 < m; ++k)
        turn_[k] = angle_between(q_[k] - q_[k - 1], q_[k + 1] - q_[k]);
    if (closed_) turn_[0] = turn_[m - 1] = angle_between(q_[0] - q_[m - 2], q_[1] - q_[0]);
    corner_.assign(m, false);
    for (std::size_t k = 0; k < m; ++k) corner_[k] = std::abs(turn_[k]) >= kCorner;
    allow_.assign(m, 0.0);
    for (std::size_t k = 0; k + 1 < m; ++k) {
        // The circle through the chord and the point before it, where the chord's start turns
        // gently, and the one through the chord and the point after it, where its end does.
        if (!corner_[k] && (closed_ || k > 0))
            allow_[k] = std::max(allow_[k], sagitta(around(k, -1), q_[k], q_[k + 1], len_[k]));
        if (!corner_[k + 1] && (closed_ || k + 2 < m))
            allow_[k] = std::max(allow_[k], sagitta(q_[k], q_[k + 1], around(k + 1, 1), len_[k]));
    }
}

const Point& Outline::around(std::size_t k, long offset) const {
    if (!closed_) return q_[static_cast<std::size_t>(static_cast<long>(k) + offset)];
    const long n = static_cast<long>(q_.size()) - 1;  // distinct points
    long i = (static_cast<long>(k) + offset) % n;
    if (i < 0) i += n;
    return q_[static_cast<std::size_t>(i)];
}

}  // namespace dxfclean::dxf::arc_fit
