#include "dxf/write/arc_fit/biarc.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace dxfclean::dxf::arc_fit {
namespace {

constexpr double kHalfTurnSlack = 1e-9;

// The bulge of an arc turning by twice `half`, a hair beyond a half circle taken as one.
double at_most_half_circle(double half) {
    return std::copysign(std::min(1.0, std::abs(std::tan(half / 2))), half);
}

// The arc from `from` to `to` that arrives along `tangent`.
std::optional<ArcPiece> arc_arriving(const Point& from, const Point& to, const Vec& tangent) {
    const double half = angle_between(to - from, tangent);
    if (std::abs(half) > std::numbers::pi / 2 + kHalfTurnSlack) return std::nullopt;
    return ArcPiece{from, to, at_most_half_circle(half)};
}

}  // namespace

// It turns by twice the angle between the tangent and the chord.
std::optional<ArcPiece> arc_leaving(const Point& from, const Vec& tangent, const Point& to) {
    const double half = angle_between(tangent, to - from);
    if (std::abs(half) > std::numbers::pi / 2 + kHalfTurnSlack) return std::nullopt;
    return ArcPiece{from, to, at_most_half_circle(half)};
}

std::optional<Biarc> make_biarc(const Point& p0, const Vec& t0, const Point& p1, const Vec& t1) {
    const Vec v = p1 - p0;
    const double vv = dot(v, v);
    if (!(vv > 0)) return std::nullopt;
    // Tangent length a on both sides: |v - a (t0 + t1)| = 2 a, a quadratic with one positive
    // root, taken in the form that stays exact when the tangents are parallel.
    const Vec t{t0.x + t1.x, t0.y + t1.y};
    const double qa = dot(t, t) - 4, qb = dot(v, t);
    const double root = std::sqrt(std::max(0.0, qb * qb - qa * vv));
    const double denominator = qb + root;
    if (!(denominator > 0)) return std::nullopt;
    const double a = vv / denominator;
    if (!std::isfinite(a)) return std::nullopt;
    const Point join{(p0.x + a * t0.x + p1.x - a * t1.x) / 2,
                     (p0.y + a * t0.y + p1.y - a * t1.y) / 2};
    const bool first_empty = join == p0, second_empty = join == p1;
    if (first_empty || second_empty) {
        const auto only = first_empty ? arc_arriving(p0, p1, t1) : arc_leaving(p0, t0, p1);
        if (!only) return std::nullopt;
        return Biarc{*only, {}, 1};
    }
    const auto first = arc_leaving(p0, t0, join);
    const auto second = arc_arriving(join, p1, t1);
    if (!first || !second) return std::nullopt;
    return Biarc{*first, *second, 2};
}

}  // namespace dxfclean::dxf::arc_fit
