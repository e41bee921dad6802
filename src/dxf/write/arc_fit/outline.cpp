#include "dxf/write/arc_fit/outline.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace dxfclean::dxf::arc_fit {
namespace {

constexpr double kCorner = kCornerDegrees * std::numbers::pi / 180;

}  // namespace

Outline::Outline(const Path& path) : closed_(path.closed) {
    for (const Point& p : path.points)
        if (q_.empty() || !(p == q_.back())) q_.push_back(p);
    if (closed_) {
        while (q_.size() > 1 && q_.back() == q_.front()) q_.pop_back();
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
        double turn = 0;
        for (const std::size_t end : {k, k + 1})
            if (!corner_[end]) turn = std::max(turn, std::abs(turn_[end]));
        allow_[k] = len_[k] / 2 * std::tan(turn / 4);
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
