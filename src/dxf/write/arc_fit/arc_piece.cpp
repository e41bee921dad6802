#include "dxf/write/arc_fit/arc_piece.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace dxfclean::dxf::arc_fit {
namespace {

constexpr double kPi = std::numbers::pi;

Vec rotated(const Vec& v, double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace

double length(const Vec& v) {
    return std::hypot(v.x, v.y);
}

Vec unit(const Vec& v) {
    const double l = length(v);
    return l > 0 ? Vec{v.x / l, v.y / l} : Vec{};
}

double angle_between(const Vec& a, const Vec& b) {
    return std::atan2(cross(a, b), dot(a, b));
}

double included_angle(const ArcPiece& piece) {
    return 4 * std::atan(piece.bulge);
}

// The tangent where an arc starts is its chord turned back by half the included angle, where it
// ends the chord turned on by as much.
Vec start_tangent(const ArcPiece& piece) {
    return rotated(unit(piece.to - piece.from), -included_angle(piece) / 2);
}

Vec end_tangent(const ArcPiece& piece) {
    return rotated(unit(piece.to - piece.from), included_angle(piece) / 2);
}

PieceShape::PieceShape(const ArcPiece& piece) : piece_(piece) {
    const Vec chord = piece.to - piece.from;
    const double c = arc_fit::length(chord);
    line_ = piece.bulge == 0 || c == 0;
    if (line_) {
        length_ = c;
        return;
    }
    const double b = piece.bulge;
    // The centre lies on the chord's perpendicular bisector, left of it for a counter-clockwise
    // arc, (1 - b^2) / (4 b) chord lengths from its middle.
    const double f = (1 - b * b) / (4 * b);
    centre_ = {piece.from.x + chord.x / 2 - f * chord.y, piece.from.y + chord.y / 2 + f * chord.x};
    radius_ = c * (1 + b * b) / (4 * std::abs(b));
    start_ = std::atan2(piece.from.y - centre_.y, piece.from.x - centre_.x);
    sweep_ = 4 * std::atan(b);
    length_ = radius_ * std::abs(sweep_);
}

double PieceShape::distance(const Point& q, double& along) const {
    const Point& a = piece_.from;
    const Point& b = piece_.to;
    if (line_) {
        const Vec ab = b - a, aq = q - a;
        const double l2 = dot(ab, ab);
        const double t = l2 > 0 ? std::clamp(dot(aq, ab) / l2, 0.0, 1.0) : 0.0;
        along = t * length_;
        return std::hypot(q.x - (a.x + t * ab.x), q.y - (a.y + t * ab.y));
    }
    const double angle = std::atan2(q.y - centre_.y, q.x - centre_.x);
    double offset = sweep_ > 0 ? angle - start_ : start_ - angle;
    offset = std::fmod(offset, 2 * kPi);
    if (offset < 0) offset += 2 * kPi;
    const double span = std::abs(sweep_);
    if (offset <= span) {
        along = offset * radius_;
        return std::abs(std::hypot(q.x - centre_.x, q.y - centre_.y) - radius_);
    }
    // Beyond the arc: the nearer end, whichever side of the gap q lies.
    const double to_a = std::hypot(q.x - a.x, q.y - a.y), to_b = std::hypot(q.x - b.x, q.y - b.y);
    along = to_a <= to_b ? 0 : length_;
    return std::min(to_a, to_b);
}

}  // namespace dxfclean::dxf::arc_fit
