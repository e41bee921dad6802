#include "dxf/write/arc_fit/tangents.hpp"

#include <algorithm>
#include <limits>

namespace dxfclean::dxf::arc_fit {
namespace {

// Complex multiplication of unit directions: a turned by the angle of b.
Vec turn_by(const Vec& a, const Vec& b) {
    return {a.x * b.x - a.y * b.y, a.x * b.y + a.y * b.x};
}

Vec conjugate(const Vec& v) {
    return {v.x, -v.y};
}

// At b of the circle through a, b, c: |bc| a^ + |ab| c^ weighs the chords so that it is exact.
Vec centred(const Point& a, const Point& b, const Point& c) {
    const Vec u = b - a, v = c - b;
    const double lu = length(u), lv = length(v);
    return unit({lv * u.x / lu + lu * v.x / lv, lv * u.y / lu + lu * v.y / lv});
}

// At c of the circle through a, b, c: the chord bc turned on by the inscribed angle bac.
Vec at_end(const Point& a, const Point& b, const Point& c) {
    const Vec inscribed = turn_by(unit(c - a), conjugate(unit(b - a)));
    return unit(turn_by(unit(c - b), inscribed));
}

// At a of the circle through a, b, c: the same read backwards, reversed.
Vec at_start(const Point& a, const Point& b, const Point& c) {
    const Vec back = at_end(c, b, a);
    return {-back.x, -back.y};
}

}  // namespace

Vec estimate_tangent(const Outline& outline, std::size_t k, std::size_t before, std::size_t after) {
    const std::size_t last = outline.last();
    // How many points each side offers.
    const std::size_t back = outline.closed() ? 2 : std::min<std::size_t>(k, 2);
    const std::size_t ahead = outline.closed() ? 2 : std::min<std::size_t>(last - k, 2);
    const std::size_t nb = std::min(before, back), na = std::min(after, ahead);
    const auto p = [&](long offset) -> const Point& { return outline.around(k, offset); };
    const auto span = [&](long from, long to) {
        double s = 0;
        for (long i = from; i < to; ++i) s += length(p(i + 1) - p(i));
        return s;
    };
    constexpr double none = std::numeric_limits<double>::infinity();
    const double s_centre = nb >= 1 && na >= 1 ? span(-1, 1) : none;
    const double s_before = nb >= 2 ? span(-2, 0) : none;
    const double s_after = na >= 2 ? span(0, 2) : none;
    if (s_centre <= s_before && s_centre <= s_after && s_centre < none)
        return centred(p(-1), p(0), p(1));
    if (s_before <= s_after && s_before < none) return at_end(p(-2), p(-1), p(0));
    if (s_after < none) return at_start(p(0), p(1), p(2));
    // Two points only: the chord.
    if (na >= 1) return unit(p(1) - p(0));
    if (nb >= 1) return unit(p(0) - p(-1));
    return {1, 0};
}

}  // namespace dxfclean::dxf::arc_fit
