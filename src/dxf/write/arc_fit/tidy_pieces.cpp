/*
 * Simplifies a chain of pieces in one pass. Each piece becomes a line if it barely bends, then is
 * either folded into the last piece kept or appended after it. merge extends that last piece in
 * place, so a row of matching pieces collapses into one; it relies on b starting where a ends, and
 * leaves a unchanged when it refuses.
 */
#include "dxf/write/arc_fit/tidy_pieces.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace dxfclean::dxf::arc_fit {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kFlatAngle = 0.1 * kPi / 180;  // turn from end to end
constexpr double kSameShape = 0.01;              // of the distance

bool flat(const ArcPiece& p, double dist) {
    const double sagitta = std::abs(p.bulge) * length(p.to - p.from) / 2;
    // Both limits are needed: a short arc can bulge very little and still turn noticeably.
    return sagitta <= kSameShape * dist && std::abs(included_angle(p)) <= kFlatAngle;
}

double segment_distance(const Point& q, const Point& a, const Point& b) {
    const Vec ab = b - a, aq = q - a;
    const double l2 = dot(ab, ab);
    const double t = l2 > 0 ? std::max(0.0, std::min(1.0, dot(aq, ab) / l2)) : 0.0;
    return std::hypot(q.x - (a.x + t * ab.x), q.y - (a.y + t * ab.y));
}

struct Circle {
    Point centre;
    double radius;
};

// Divides by the bulge, so merge turns lines away before calling it.
Circle circle_of(const ArcPiece& p) {
    const Vec chord = p.to - p.from;
    const double b = p.bulge, f = (1 - b * b) / (4 * b);
    return {{p.from.x + chord.x / 2 - f * chord.y, p.from.y + chord.y / 2 + f * chord.x},
            length(chord) * (1 + b * b) / (4 * std::abs(b))};
}

// a and b as one piece, when they make one.
bool merge(ArcPiece& a, const ArcPiece& b, double dist) {
    const double limit = kSameShape * dist;
    if (a.bulge == 0 && b.bulge == 0) {
        const double turn = std::abs(angle_between(a.to - a.from, b.to - b.from));
        if (turn > kFlatAngle || segment_distance(a.to, a.from, b.to) > limit) return false;
        a.to = b.to;
        return true;
    }
    if (a.bulge == 0 || b.bulge == 0 || (a.bulge > 0) != (b.bulge > 0)) return false;
    // Angles on one circle add up: two quarter circles total 180 degrees and give bulge tan(45
    // degrees) = 1, while a third would make 270 and is refused.
    const double total = included_angle(a) + included_angle(b);
    if (std::abs(total) > kPi * (1 + 1e-9)) return false;
    const Circle ca = circle_of(a), cb = circle_of(b);
    if (length(ca.centre - cb.centre) > limit || std::abs(ca.radius - cb.radius) > limit)
        return false;
    a.to = b.to;
    // A half circle reached by adding up stays one, not a hair beyond.
    a.bulge = std::copysign(std::min(1.0, std::abs(std::tan(total / 4))), total);
    return true;
}

}  // namespace

std::vector<ArcPiece> tidy_pieces(const std::vector<ArcPiece>& pieces, double dist) {
    std::vector<ArcPiece> out;
    for (ArcPiece p : pieces) {
        // Done before merging, so that a flattened arc can join a line beside it.
        if (p.bulge != 0 && flat(p, dist)) p.bulge = 0;
        if (!out.empty() && merge(out.back(), p, dist)) continue;
        out.push_back(p);
    }
    return out;
}

}  // namespace dxfclean::dxf::arc_fit
