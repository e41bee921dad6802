/*
 * Tests a chain of lines and arcs against an outline in both directions. Shapes lays the pieces
 * end to end, so pieces_fit gets for each outline point or chord middle its distance from the
 * chain and its position along it. Samples from point_along are then measured back against the
 * chords, and the first failed test rejects the chain. chord_deviation is the simpler measure for
 * one straight chord.
 */
#include "dxf/write/arc_fit/fit_check.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace dxfclean::dxf::arc_fit {
namespace {

struct Shapes {
    std::vector<PieceShape> shapes;
    std::vector<double> offset;  // length before each piece

    explicit Shapes(std::span<const ArcPiece> pieces) {
        double total = 0;
        for (const ArcPiece& p : pieces) {
            shapes.emplace_back(p);
            offset.push_back(total);
            total += shapes.back().length();
        }
    }

    // On a tie the earlier piece wins; with no pieces the result is INFINITY and `along` keeps its
    // value.
    double distance(const Point& q, double& along) const {
        double best = INFINITY;
        for (std::size_t k = 0; k < shapes.size(); ++k) {
            double a = 0;
            const double d = shapes[k].distance(q, a);
            if (d < best) best = d, along = offset[k] + a;
        }
        return best;
    }
};

double segment_distance(const Point& q, const Point& a, const Point& b) {
    const Vec ab = b - a, aq = q - a;
    const double l2 = dot(ab, ab);
    const double t = l2 > 0 ? std::clamp(dot(aq, ab) / l2, 0.0, 1.0) : 0.0;
    return std::hypot(q.x - (a.x + t * ab.x), q.y - (a.y + t * ab.y));
}

}  // namespace

Point point_along(const ArcPiece& piece, double fraction) {
    const Vec chord = piece.to - piece.from;
    if (piece.bulge == 0)
        return {piece.from.x + fraction * chord.x, piece.from.y + fraction * chord.y};
    // Turn the start about the centre by the fraction of the included angle.
    const double b = piece.bulge;
    // The centre lies f chord lengths left of the chord's middle. From (0,0) to (2,0) with b = 1,
    // f is 0 and the centre (1,0); fraction 0.5 turns the start by 90 degrees to (1,-1).
    const double f = (1 - b * b) / (4 * b);
    const Point c{piece.from.x + chord.x / 2 - f * chord.y, piece.from.y + chord.y / 2 + f * chord.x};
    const double angle = included_angle(piece) * fraction;
    const double ux = piece.from.x - c.x, uy = piece.from.y - c.y;
    const double cs = std::cos(angle), sn = std::sin(angle);
    return {c.x + ux * cs - uy * sn, c.y + ux * sn + uy * cs};
}

bool pieces_fit(const Outline& outline, std::size_t i, std::size_t j,
                std::span<const ArcPiece> pieces, double tol) {
    const std::vector<Point>& q = outline.points();
    const Shapes shapes(pieces);
    double previous = 0;
    for (std::size_t k = i + 1; k < j; ++k) {
        double along = 0;
        // Written as a negated <= so that a NaN distance is rejected too.
        if (!(shapes.distance(q[k], along) <= tol)) return false;
        if (along < previous - tol) return false;  // the curve doubles back on the points
        // Keeping the maximum stops small backward steps from adding up: with tol 0.1, positions
        // 5.0 and 4.95 pass, but 4.88 after them fails.
        previous = std::max(previous, along);
    }
    for (std::size_t k = i; k < j; ++k) {
        const Point mid{(q[k].x + q[k + 1].x) / 2, (q[k].y + q[k + 1].y) / 2};
        double along = 0;
        if (!(shapes.distance(mid, along) <= tol + outline.allowance(k))) return false;
    }
    // Points close to the chain do not rule out a piece that swings away between them, so the
    // pieces are sampled as well.
    for (const ArcPiece& piece : pieces) {
        if (piece.bulge == 0 && j == i + 1) continue;  // the chord itself
        for (const double fraction : {0.25, 0.5, 0.75}) {
            const Point s = point_along(piece, fraction);
            bool near = false;
            for (std::size_t k = i; k < j && !near; ++k)
                near = segment_distance(s, q[k], q[k + 1]) <= tol + outline.allowance(k);
            if (!near) return false;
        }
    }
    return true;
}

// Gives 0 for neighbouring positions, which have no points between them.
double chord_deviation(const Outline& outline, std::size_t i, std::size_t j) {
    const std::vector<Point>& q = outline.points();
    double worst = 0;
    for (std::size_t k = i + 1; k < j; ++k)
        worst = std::max(worst, segment_distance(q[k], q[i], q[j]));
    return worst;
}

}  // namespace dxfclean::dxf::arc_fit
