/*
 * Checks that splines flattened to polylines stay within a set distance of the true curve. The
 * expected curves come from sources that don't share the code under test: circles, points worked
 * out by hand, a plain de Boor evaluation and a cubic solved from its second derivatives. Most
 * tests build a SplineData, flatten it and pass both to expect_faithful, which samples the curve
 * through the NURBS functions; periodic splines are compared with a written-out closed curve
 * instead. The last test feeds in inconsistent data and matches the error text.
 */
#include "dxf/curves/spline.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "common/console.hpp"
#include "common/error.hpp"
#include "dxf/curves/nurbs.hpp"
#include "dxf/import/import.hpp"
#include "model/primitives.hpp"

using namespace dxfclean;
using dxf::SplineData;

namespace {

// Serves both as the tolerance given to flatten_spline and as the limit the results are measured
// against, so the checks allow no slack beyond what was asked for.
constexpr double kMaxDistance = 0.01;

double distance(Point a, Point b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Starts from the first vertex so that a polyline of a single point still gives an answer; an
// empty one must not be passed.
double distance_to_polyline(Point q, const std::vector<Point>& poly) {
    double best = distance(q, poly.front());
    for (std::size_t i = 0; i + 1 < poly.size(); ++i)
        best = std::min(best, point2seg(q, poly[i], poly[i + 1]));
    return best;
}

// The curve sampled densely in every knot span stays within the distance of the polyline, and
// the polyline runs from the curve's start to its end.
void expect_faithful(const SplineData& s, const std::vector<Point>& poly) {
    const dxf::Nurbs c = dxf::spline_curve(s);
    const auto [lo, hi] = dxf::nurbs_domain(c);
    // Stops here on a shorter polyline, because front() and back() below are undefined on an empty
    // vector. The assertion leaves only this helper, not the calling test.
    ASSERT_GE(poly.size(), 2u);
    EXPECT_LE(distance(poly.front(), dxf::nurbs_point(c, lo)), 1e-9);
    EXPECT_LE(distance(poly.back(), dxf::nurbs_point(c, hi)), 1e-9);
    double worst = 0;
    // Walks the spans between knot p and knot n, p being the degree and n the number of control
    // points; outside them the curve isn't defined. Sampling per span keeps a very short span from
    // being missed.
    for (std::size_t k = c.degree; k + 1 < c.knots.size() && k < c.control.size(); ++k) {
        const double a = c.knots[k], b = c.knots[k + 1];
        // Repeated knots give spans of zero width, which hold no curve of their own.
        if (!(a < b)) continue;
        for (int i = 0; i <= 500; ++i) {
            const double u = a + (b - a) * (i / 500.0);
            worst = std::max(worst, distance_to_polyline(dxf::nurbs_point(c, u), poly));
        }
    }
    EXPECT_LE(worst, kMaxDistance);
}

// Empty knots or weights stand for values absent from the entity, which leaves the choice of
// defaults to the code under test.
SplineData control_spline(int degree, std::vector<Point> cps, std::vector<double> knots = {},
                          std::vector<double> weights = {}) {
    SplineData s;
    s.degree = degree;
    s.control_points = std::move(cps);
    s.knots = std::move(knots);
    s.weights = std::move(weights);
    return s;
}

}  // namespace

TEST(Spline, RationalQuadraticQuarterCirclesAreExact) {
    // A quadratic with weights 1, cos 45°, 1 and its middle control point at the corner of the
    // tangents traces an exact quarter circle, so the radius can be checked almost to rounding.
    const double h = std::sqrt(0.5);
    struct Case {
        Point c;
        double r;
        SplineData s;
    };
    const Point c{3, -2};
    const double r = 7.5, R = 1000;
    const Case cases[] = {
        {c, r,
         control_spline(2, {{c.x + r, c.y}, {c.x + r, c.y + r}, {c.x, c.y + r}}, {0, 0, 0, 1, 1, 1},
                        {1, h, 1})},
        // A full circle from four quarters joined at double knots.
        {{0, 0},
         R,
         control_spline(
             2, {{R, 0}, {R, R}, {0, R}, {-R, R}, {-R, 0}, {-R, -R}, {0, -R}, {R, -R}, {R, 0}},
             {0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 4}, {1, h, 1, h, 1, h, 1, h, 1})},
    };
    for (const Case& k : cases) {
        const std::vector<Point> pts = dxf::flatten_spline(k.s, kMaxDistance);
        ASSERT_GE(pts.size(), 3u);
        EXPECT_EQ(pts.front(), k.s.control_points.front());
        EXPECT_NEAR(pts.back().x, k.s.control_points.back().x, 1e-12);
        EXPECT_NEAR(pts.back().y, k.s.control_points.back().y, 1e-12);
        // The vertices have to lie on the circle itself, not just near it. The allowance grows
        // with the radius: 1e-12 for 7.5 and 1e-10 for 1000.
        for (const Point& p : pts)
            EXPECT_NEAR(distance(p, k.c), k.r, 1e-12 * std::max(1.0, k.r / 10));
        // On a circle a chord is furthest from its arc at the middle, so the radius less the
        // midpoint's distance from the centre is the whole error of that segment.
        for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
            const Point mid{(pts[i].x + pts[i + 1].x) / 2, (pts[i].y + pts[i + 1].y) / 2};
            EXPECT_LE(k.r - distance(mid, k.c), kMaxDistance);
        }
        expect_faithful(k.s, pts);
    }
}

TEST(Spline, ClampedCubicMatchesHandComputedPoints) {
    // de Boor by hand on knots 0,0,0,0,1,2,2,2,2: C(1) = (P1 + 2 P2 + P3) / 4; C(0.5) from the
    // triangle with alphas 1/4, 1/4, 1/2 | 1/4, 1/2 | 1/2.
    const SplineData s =
        control_spline(3, {{0, 0}, {1, 3}, {3, 4}, {5, 1}, {6, 0}}, {0, 0, 0, 0, 1, 2, 2, 2, 2});
    const dxf::Nurbs c = dxf::spline_curve(s);
    // In numbers, x is (1 + 2·3 + 5) / 4 = 3 and y is (3 + 2·4 + 1) / 4 = 3. Exact comparison is
    // possible because the steps and results are short binary fractions.
    EXPECT_EQ(dxf::nurbs_point(c, 1.0), (Point{3, 3}));
    EXPECT_EQ(dxf::nurbs_point(c, 0.5), (Point{1.5, 2.8125}));
    EXPECT_EQ(dxf::nurbs_point(c, 2.0), (Point{6, 0}));
    const std::vector<Point> pts = dxf::flatten_spline(s, kMaxDistance);
    EXPECT_EQ(pts.front(), (Point{0, 0}));
    EXPECT_EQ(pts.back(), (Point{6, 0}));
    expect_faithful(s, pts);
}

TEST(Spline, UnclampedKnotsUseTheInnerDomain) {
    // Uniform cubic B-spline: the domain [3, 4] runs from (P0 + 4 P1 + P2) / 6 to (P1 + 4 P2 + P3)
    // / 6.
    const std::vector<Point> P = {{0, 0}, {6, 12}, {12, 0}, {18, 6}};
    // With no repeated end knots the curve doesn't reach its outer control points: it starts at
    // ((0 + 24 + 12) / 6, 48 / 6) = (6, 8) and ends at ((6 + 48 + 18) / 6, (12 + 6) / 6) = (12,
    // 3).
    const SplineData s = control_spline(3, P, {0, 1, 2, 3, 4, 5, 6, 7});
    const std::vector<Point> pts = dxf::flatten_spline(s, kMaxDistance);
    EXPECT_NEAR(pts.front().x, (P[0].x + 4 * P[1].x + P[2].x) / 6, 1e-12);
    EXPECT_NEAR(pts.front().y, (P[0].y + 4 * P[1].y + P[2].y) / 6, 1e-12);
    EXPECT_NEAR(pts.back().x, (P[1].x + 4 * P[2].x + P[3].x) / 6, 1e-12);
    EXPECT_NEAR(pts.back().y, (P[1].y + 4 * P[2].y + P[3].y) / 6, 1e-12);
    expect_faithful(s, pts);
}

TEST(Spline, MissingKnotsMeanOpenUniformClamped) {
    const std::vector<Point> P = {{0, 0}, {2, 5}, {4, -3}, {7, 4}, {9, 0}, {12, 2}};
    const SplineData bare = control_spline(3, P);
    // Six control points of degree 3 need 6 + 3 + 1 = 10 knots: four equal ones at each end and 1,
    // 2 between them. The missing knots must give exactly the same points as these.
    const SplineData explicit_knots = control_spline(3, P, {0, 0, 0, 0, 1, 2, 3, 3, 3, 3});
    const std::vector<Point> pts = dxf::flatten_spline(bare, kMaxDistance);
    EXPECT_EQ(pts, dxf::flatten_spline(explicit_knots, kMaxDistance));
    EXPECT_EQ(pts.front(), P.front());
    EXPECT_EQ(pts.back(), P.back());
    expect_faithful(bare, pts);
}

TEST(Spline, FlagsAloneNeverWrapControlPoints) {
    SplineData s = control_spline(3, {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    const std::vector<Point> open = dxf::flatten_spline(s, kMaxDistance);
    // Without a knot list of the periodic form, neither flag may change the result: the curve
    // still ends at its last control point and isn't joined to the start.
    s.closed = true;
    EXPECT_EQ(dxf::flatten_spline(s, kMaxDistance), open);
    s.periodic = true;
    EXPECT_EQ(dxf::flatten_spline(s, kMaxDistance), open);
    EXPECT_EQ(open.back(), (Point{0, 10}));
}

namespace {

// A closed curve written out as an ordinary rational B-spline: control points, weights and
// knots as a reader of the periodic form must end up with them.
struct Wrapped {
    int degree;
    std::vector<Point> control;
    // One weight per control point, and degree + 1 more knots than control points; de_boor indexes
    // on that basis without checking.
    std::vector<double> weights, knots;
};

// Plain de Boor on homogeneous points, independent of the importer's NURBS code.
Point de_boor(const Wrapped& c, double u) {
    const auto p = static_cast<std::size_t>(c.degree);
    const std::vector<double>& t = c.knots;
    // Finds the span holding u. The search stops at the last control point, so u at the end of the
    // domain is evaluated in the last span instead of running past it.
    std::size_t k = p;
    while (k + 1 < c.control.size() && t[k + 1] <= u) ++k;
    std::vector<std::array<double, 3>> d;
    for (std::size_t j = 0; j <= p; ++j) {
        // Only the p + 1 control points ending at index k influence this span. They are multiplied
        // by their weights so that the blending below can stay linear.
        const Point q = c.control[j + k - p];
        const double w = c.weights[j + k - p];
        d.push_back({q.x * w, q.y * w, w});
    }
    for (std::size_t r = 1; r <= p; ++r) {
        // Runs downwards because d[j] is overwritten from d[j - 1], which must still hold the
        // value of the previous round.
        for (std::size_t j = p; j >= r; --j) {
            // The fraction of the way u lies between two knots. The divisor would be zero if those
            // knots coincided; the curves given here have strictly increasing knots.
            const double a = (u - t[j + k - p]) / (t[j + 1 + k - r] - t[j + k - p]);
            for (int i = 0; i < 3; ++i) d[j][i] = (1 - a) * d[j - 1][i] + a * d[j][i];
        }
    }
    // Dividing by the blended weight brings the homogeneous point back to the plane.
    return {d[p][0] / d[p][2], d[p][1] / d[p][2]};
}

// The curve over [t_p, t_(p+n)], n = control points less the p wrapped ones, densely sampled.
std::vector<Point> sampled(const Wrapped& c) {
    // For the real curve p = 3 and n = 7 - 3 = 4, so the domain runs from knot 3 to knot 7, one
    // full turn.
    const std::size_t p = static_cast<std::size_t>(c.degree), n = c.control.size() - p;
    std::vector<Point> out;
    for (std::size_t k = p; k < p + n; ++k) {
        // Stops short of the span's end, since the next span begins with that same point.
        for (int i = 0; i < 500; ++i)
            out.push_back(de_boor(c, c.knots[k] + (c.knots[k + 1] - c.knots[k]) * (i / 500.0)));
    }
    // Repeats the first sample, so the comparison curve is closed exactly, with no rounding gap at
    // the seam.
    out.push_back(out.front());
    return out;
}

// Both ways within the distance: every sample of the true curve near the polyline, every point
// of the polyline near the (densely sampled) curve; and the polyline closes on itself.
void expect_closed_curve(const std::vector<Point>& poly, const Wrapped& truth, const char* what) {
    const std::vector<Point> curve = sampled(truth);
    ASSERT_GE(poly.size(), 3u) << what;
    EXPECT_LE(distance(poly.front(), poly.back()), 1e-6) << what;
    double worst = 0;
    // The first pass catches parts of the curve the polyline leaves out, the second catches
    // polyline points that stray from the curve. Either alone could pass on a wrong shape.
    for (const Point& q : curve) worst = std::max(worst, distance_to_polyline(q, poly));
    for (const Point& q : poly) worst = std::max(worst, distance_to_polyline(q, curve));
    EXPECT_LE(worst, kMaxDistance) << what;
}

// The closed rational cubic of a real file, stored in the periodic form: four control points
// that wrap around, weights 3, 1, 1, 1, knots 0 to 4, flags closed, periodic, rational.
const std::vector<Point> kRealControl = {{0, 0}, {1250, 1560}, {3130, 610}, {2250, 1250}};
// The first three control points and their weights are repeated after the fourth, as many as the
// degree. The knots go on past 4 in the same unit steps up to 10, giving the 7 + 3 + 1 = 11 that
// seven control points need.
const Wrapped kRealTruth = {
    3,
    {{0, 0}, {1250, 1560}, {3130, 610}, {2250, 1250}, {0, 0}, {1250, 1560}, {3130, 610}},
    {3, 1, 1, 1, 3, 1, 1},
    {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}};

}  // namespace

// n control points and n + 1 knots: the control points wrap and the curve closes on itself.
// With n + p + 1 knots the file holds the wrapped form already and the curve is taken as stored.
TEST(Spline, PeriodicFormRunsAroundTheWrappedCurve) {
    // Takes the spline by value, so one base spline can be reused with different flags.
    const auto flagged = [](SplineData s, bool closed, bool periodic) {
        s.closed = closed;
        s.periodic = periodic;
        return s;
    };
    const SplineData real = control_spline(3, kRealControl, {0, 1, 2, 3, 4}, {3, 1, 1, 1});
    // With knots 0, 1, 3, 4, 7, 9 the period is 9, so the expected list goes on with 1 + 9, 3 + 9,
    // 4 + 9 and 7 + 9, that is 10, 12, 13, 16. Uneven gaps would expose knots that were continued
    // in equal steps.
    const std::vector<Point> five = {{0, 0}, {40, -10}, {60, 30}, {20, 50}, {-20, 20}};
    const struct {
        const char* what;
        SplineData s;
        Wrapped truth;
    } cases[] = {
        {"closed, periodic", flagged(real, true, true), kRealTruth},
        {"closed only", flagged(real, true, false), kRealTruth},
        {"wrapped as CAD programs store it",
         flagged(control_spline(3, kRealTruth.control, kRealTruth.knots, kRealTruth.weights), true,
                 true),
         kRealTruth},
        {"uneven knots, periodic only",
         flagged(control_spline(2, five, {0, 1, 3, 4, 7, 9}), false, true),
         {2,
          {five[0], five[1], five[2], five[3], five[4], five[0], five[1]},
          {1, 1, 1, 1, 1, 1, 1},
          {0, 1, 3, 4, 7, 9, 10, 12, 13, 16}}},
    };
    for (const auto& c : cases) {
        expect_closed_curve(dxf::flatten_spline(c.s, kMaxDistance), c.truth, c.what);
    }
}

// The same entity read from a file: the audit keeps its knots and the import closes the path.
TEST(Spline, PeriodicSplineOfAFileImportsAsItsClosedCurve) {
    const std::string path = std::string(DXFCLEAN_SOURCE_DIR) + "/tests/data/periodic_spline.dxf";
    console::Capture capture;
    const PathList paths = dxf::parse(path);
    ASSERT_EQ(paths.size(), 1u) << capture.lines();
    EXPECT_TRUE(paths[0].closed);
    // Being marked closed isn't enough here: the point list itself must also end where it starts,
    // to within 1e-6.
    expect_closed_curve(paths[0].points, kRealTruth, "file");
}

namespace {

// The C2 cubic through (t_k, y_k) by its second derivatives M_k (the textbook "moments" form),
// with either a given first derivative or M = 0 at each end. Independent of B-splines.
struct MomentSpline {
    // The order of declaration matters: M takes its length from t, which must already have been
    // filled when M is initialised.
    std::vector<double> t, y, M;

    // Needs at least two points and strictly increasing t, because the interval lengths are used
    // as divisors. An end without a given derivative gets a second derivative of zero.
    MomentSpline(std::vector<double> t_, std::vector<double> y_, std::optional<double> d0,
                 std::optional<double> d1)
        : t(std::move(t_)), y(std::move(y_)), M(t.size(), 0.0) {
        const std::size_t n = t.size();
        // One row per unknown M_k, with the right-hand side kept in the extra column n.
        std::vector<std::vector<double>> A(n, std::vector<double>(n + 1, 0.0));
        auto h = [&](std::size_t k) { return t[k + 1] - t[k]; };
        auto slope = [&](std::size_t k) { return (y[k + 1] - y[k]) / h(k); };
        if (d0)
            A[0][0] = 2 * h(0), A[0][1] = h(0), A[0][n] = 6 * (slope(0) - *d0);
        else
            A[0][0] = 1;
        // Each inner row makes the first derivatives of the two neighbouring cubics agree at t_k;
        // the first and last rows hold the end conditions.
        for (std::size_t k = 1; k + 1 < n; ++k) {
            A[k][k - 1] = h(k - 1), A[k][k] = 2 * (h(k - 1) + h(k)), A[k][k + 1] = h(k);
            A[k][n] = 6 * (slope(k) - slope(k - 1));
        }
        if (d1)
            A[n - 1][n - 2] = h(n - 2), A[n - 1][n - 1] = 2 * h(n - 2),
                         A[n - 1][n] = 6 * (*d1 - slope(n - 2));
        else
            A[n - 1][n - 1] = 1;
        for (std::size_t c = 0; c < n; ++c) {  // Gauss-Jordan, the system is diagonally dominant
            // Clears column c above and below the diagonal, so no back substitution is needed and
            // each unknown is then a single division. Starting at j = c is enough because row c
            // already has zeros to its left.
            for (std::size_t r = 0; r < n; ++r) {
                if (r == c) continue;
                const double f = A[r][c] / A[c][c];
                for (std::size_t j = c; j <= n; ++j) A[r][j] -= f * A[c][j];
            }
        }
        for (std::size_t k = 0; k < n; ++k) M[k] = A[k][n] / A[k][k];
    }

    double operator()(double u) const {
        // The search ends at the last interval, so u = 1 is evaluated there even if rounding left
        // the last parameter slightly below it.
        std::size_t k = 0;
        while (k + 2 < t.size() && u > t[k + 1]) ++k;
        // a and b are the distances to the interval's right and left ends. At u = t[k], b is 0 and
        // a is hk, so the M terms cancel and y[k] is left, which shows the curve passes through
        // its points.
        const double hk = t[k + 1] - t[k], a = t[k + 1] - u, b = u - t[k];
        return M[k] * a * a * a / (6 * hk) + M[k + 1] * b * b * b / (6 * hk) +
               (y[k] / hk - M[k] * hk / 6) * a + (y[k + 1] / hk - M[k + 1] * hk / 6) * b;
    }
};

}  // namespace

TEST(Spline, FitPointsOnlyGiveTheChordLengthCubic) {
    const std::vector<Point> fit = {{0, 0}, {3, 4}, {4, 4}, {9, -2}, {10, 0}, {15, 7}};
    struct Case {
        std::optional<Point> start, end;
    };
    const Case cases[] = {
        {{}, {}}, {Point{1, 0}, {}}, {{}, Point{0, -2}}, {Point{0, 3}, Point{1, 1}}};
    // Each parameter is the length of the chords up to that point, divided by the total. The
    // chords begin with 5 and 1 and add up to about 24.65, so the parameters begin 0, 0.203,
    // 0.243.
    std::vector<double> t = {0};
    double total = 0;
    for (std::size_t i = 1; i < fit.size(); ++i) t.push_back(total += distance(fit[i - 1], fit[i]));
    for (double& v : t) v /= total;
    for (const Case& k : cases) {
        SplineData s;
        s.degree = 2;  // ignored: fit-point splines are always cubic
        s.fit_points = fit;
        s.start_tangent = k.start;
        s.end_tangent = k.end;
        // Only the tangent's direction counts: it is brought to unit length and then scaled by the
        // total chord length, since the parameter covers that length in one unit. A tangent of (0,
        // -2) thus gives a y derivative of about -24.65.
        auto derivative = [&](std::optional<Point> tan,
                              double Point::*axis) -> std::optional<double> {
            if (!tan) return std::nullopt;
            return (*tan).*axis / std::hypot(tan->x, tan->y) * total;
        };
        std::vector<double> xs, ys;
        for (const Point& p : fit) xs.push_back(p.x), ys.push_back(p.y);
        // x and y are interpolated separately over the same parameters, which together give the
        // planar curve.
        const MomentSpline sx(t, xs, derivative(k.start, &Point::x), derivative(k.end, &Point::x));
        const MomentSpline sy(t, ys, derivative(k.start, &Point::y), derivative(k.end, &Point::y));
        const dxf::Nurbs c = dxf::spline_curve(s);
        EXPECT_EQ(c.degree, 3);
        for (int i = 0; i <= 200; ++i) {
            const double u = i / 200.0;
            const Point p = dxf::nurbs_point(c, u);
            EXPECT_NEAR(p.x, sx(u), 1e-9) << u;
            EXPECT_NEAR(p.y, sy(u), 1e-9) << u;
        }
        const std::vector<Point> pts = dxf::flatten_spline(s, kMaxDistance);
        EXPECT_EQ(pts.front(), fit.front());
        EXPECT_NEAR(distance(pts.back(), fit.back()), 0, 1e-12);
        for (std::size_t i = 0; i < fit.size(); ++i) {
            // The curve has to pass through each fit point at that point's own parameter, while
            // the polyline only has to come within the distance of it.
            EXPECT_NEAR(distance(dxf::nurbs_point(c, t[i]), fit[i]), 0, 1e-9);
            EXPECT_LE(distance_to_polyline(fit[i], pts), kMaxDistance);
        }
        expect_faithful(s, pts);
    }
}

TEST(Spline, FitPointsAreUsedOnlyWithoutControlPoints) {
    SplineData s = control_spline(1, {{0, 0}, {10, 0}});
    // The fit points would bend the curve through (5, 5); the expected straight line shows that
    // the control points win.
    s.fit_points = {{0, 0}, {5, 5}, {10, 0}};
    EXPECT_EQ(dxf::flatten_spline(s, kMaxDistance), (std::vector<Point>{{0, 0}, {10, 0}}));
}

TEST(Spline, RandomSplinesStayWithinTheDistance) {
    // The fixed seed gives the same knots and weights on each run with the same library, and the
    // trace below names the trial that failed.
    std::mt19937 rng(20240611);
    std::uniform_real_distribution<double> coord(-60, 60), gap(0.05, 3), weight(0.2, 5);
    for (int trial = 0; trial < 40; ++trial) {
        // Degrees go from 1 to 5 and the control points from the minimum p + 1 up to p + 7, so
        // curves of a single span are covered too.
        const int p = 1 + trial % 5;
        const std::size_t n = static_cast<std::size_t>(p) + 1 + static_cast<std::size_t>(trial % 7);
        SplineData s;
        s.degree = p;
        for (std::size_t i = 0; i < n; ++i) s.control_points.push_back({coord(rng), coord(rng)});
        const int knot_kind = trial % 3;  // 0 clamped with repeats, 1 unclamped, 2 missing
        if (knot_kind != 2) {
            // Clamped: p + 1 equal values at each end; some trials repeat interior knots.
            const auto pp = static_cast<std::size_t>(p);
            double v = coord(rng);
            for (std::size_t i = 0; i < n + pp + 1; ++i) {
                // Knots 0 to p share one value, and so do the last p + 1, because the value may
                // still advance at index n but not after it.
                const bool clamped = knot_kind == 0 && (i <= pp || i > n);
                // Index p + 1 must always advance. With the minimum number of control points it
                // closes the only span, and a repeat there would leave an empty domain.
                const bool repeat = trial % 4 == 0 && i % 3 == 0 && i != pp + 1;
                if (i > 0 && !clamped && !repeat) v += gap(rng);
                s.knots.push_back(v);
            }
        }
        if (trial % 2 == 1)
            for (std::size_t i = 0; i < n; ++i) s.weights.push_back(weight(rng));
        SCOPED_TRACE("trial " + std::to_string(trial));
        expect_faithful(s, dxf::flatten_spline(s, kMaxDistance));
    }
}

TEST(Spline, WeightsOfOneSignOrZeroInside) {
    const std::vector<Point> P = {{0, 0}, {4, 9}, {10, 0}};
    const std::vector<Point> positive =
        dxf::flatten_spline(control_spline(2, P, {}, {1, 3, 2}), kMaxDistance);
    // A common sign cancels when the weighted sum is divided by the summed weights, so the output
    // must match point for point.
    EXPECT_EQ(dxf::flatten_spline(control_spline(2, P, {}, {-1, -3, -2}), kMaxDistance), positive);
    // A zero weight drops its control point: what is left is the straight line P0-P2.
    const SplineData flat = control_spline(2, P, {}, {1, 0, 1});
    const std::vector<Point> pts = dxf::flatten_spline(flat, kMaxDistance);
    EXPECT_EQ(pts.front(), P.front());
    EXPECT_EQ(pts.back(), P.back());
    for (const Point& p : pts) EXPECT_NEAR(p.y, 0, 1e-12);
}

TEST(Spline, InconsistentOrHostileDataIsRejected) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<Point> four = {{0, 0}, {1, 1}, {2, 0}, {3, 1}};
    // A high degree over this many control points has to be refused, even though each point is
    // finite and the counts fit together.
    std::vector<Point> many(100'000, Point{1, 1});
    // Gives the 21 points a spline of degree 20 needs at least, swinging between -a and a. At 1e12
    // the distance would call for too many output points; at 1e150 a different error is expected.
    auto zigzag = [](double a) {
        std::vector<Point> z;
        for (int i = 0; i < 21; ++i) z.push_back({i % 2 ? a : -a, i % 3 ? a : -a});
        return z;
    };
    SplineData one_fit, same_fits, nothing;
    one_fit.fit_points = {{1, 1}};
    // Three equal points count as one, so there is no chord to set parameters by.
    same_fits.fit_points = {{1, 1}, {1, 1}, {1, 1}};
    SplineData nan_tangent;
    nan_tangent.fit_points = four;
    nan_tangent.end_tangent = Point{nan, 0};
    struct Case {
        const char* name;
        SplineData s;
        // A fragment the error text must contain, so that a case can't pass by being rejected for
        // some other reason.
        const char* message;
    };
    // The first case has 7 knots where 4 + 3 + 1 = 8 are needed. In the huge range each knot is
    // finite, but the width from -1e308 to 1e308 overflows a double.
    const Case cases[] = {
        {"knot count", control_spline(3, four, {0, 0, 0, 0, 1, 1, 1}), "7 knots"},
        {"decreasing knots", control_spline(3, four, {0, 0, 0, 0, 2, 1, 1, 1}), "decrease"},
        {"too few control points", control_spline(3, {{0, 0}, {1, 1}, {2, 0}}), "at least 4"},
        {"degree zero", control_spline(0, four), "degree 0"},
        {"negative degree", control_spline(-3, four), "degree -3"},
        {"absurd degree", control_spline(1000000, four), "degree 1000000"},
        {"nan control point", control_spline(3, {{0, 0}, {nan, 1}, {2, 0}, {3, 1}}), "finite"},
        {"infinite knot", control_spline(3, four, {0, 0, 0, 0, inf, inf, inf, inf}), "finite"},
        {"huge knot range", control_spline(1, four, {-1e308, -1e308, 0, 1e308, 1e308, 1e308}),
         "too large"},
        {"empty range", control_spline(3, four, {1, 1, 1, 1, 1, 1, 1, 1}), "empty parameter range"},
        {"weight count", control_spline(3, four, {}, {1, 1, 1}), "3 weights"},
        {"nan weight", control_spline(3, four, {}, {1, nan, 1, 1}), "finite"},
        {"mixed weights", control_spline(3, four, {}, {1, -1, 1, 1}), "both signs"},
        {"zero weights", control_spline(3, four, {}, {0, 0, 0, 0}), "all zero"},
        {"end weight zero", control_spline(3, four, {}, {0, 1, 1, 1}), "infinity"},
        {"millions of points", control_spline(32, many), "too many"},
        {"too many output points", control_spline(20, zigzag(1e12)), "more than"},
        {"too large to flatten", control_spline(20, zigzag(1e150)), "cannot be flattened"},
        {"nothing", nothing, "neither"},
        {"one fit point", one_fit, "fewer than 2"},
        {"repeated fit point", same_fits, "fewer than 2"},
        {"nan tangent", nan_tangent, "finite"},
    };
    for (const Case& c : cases) {
        try {
            dxf::flatten_spline(c.s, kMaxDistance);
            // Reached only if nothing was thrown. It records the failure without throwing, so the
            // remaining cases still run.
            ADD_FAILURE() << c.name << ": no error";
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
                << c.name << ": " << e.what();
        }
    }
}
