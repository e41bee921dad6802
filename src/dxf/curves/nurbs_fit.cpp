#include "dxf/curves/nurbs_fit.hpp"

#include <cmath>
#include <cstddef>

#include "common/error.hpp"

namespace dxfclean::dxf {

namespace {

struct ChordParameters {
    std::vector<Point> points;  // consecutive repeats removed
    std::vector<double> t;      // strictly increasing from 0 to 1
    double length = 0;          // summed chord length
};

ChordParameters chord_parameters(const std::vector<Point>& fit) {
    std::vector<Point> pts;
    std::vector<double> s;
    double total = 0;
    for (const Point& p : fit) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            throw Error("spline fit point is not a finite number");
        if (!pts.empty()) {
            const double d = std::hypot(p.x - pts.back().x, p.y - pts.back().y);
            if (d == 0) continue;
            total += d;
        }
        pts.push_back(p);
        s.push_back(total);
    }
    if (pts.size() < 2) throw Error("spline has fewer than 2 distinct fit points");
    if (!std::isfinite(total)) throw Error("spline fit points are too far apart");
    ChordParameters out;
    out.length = total;
    // A point whose parameter does not advance (a gap below the rounding of the total) is dropped.
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
        const double t = s[i] / total;
        if (!out.t.empty() && !(t > out.t.back())) continue;
        if (i > 0 && !(t < 1)) continue;
        out.points.push_back(pts[i]);
        out.t.push_back(t);
    }
    out.points.push_back(pts.back());
    out.t.push_back(1.0);
    return out;
}

// Clamped cubic knots with the inner fit parameters as interior knots.
std::vector<double> fit_knots(const std::vector<double>& t) {
    std::vector<double> knots(4, 0.0);
    knots.insert(knots.end(), t.begin() + 1, t.end() - 1);
    knots.insert(knots.end(), 4, 1.0);
    return knots;
}

// The three cubic basis functions N[span-3..span-1] at u = knots[span] (N[span] is 0 there).
void basis_at_knot(const std::vector<double>& U, std::size_t span, double u, double N[3]) {
    double left[4], right[4], full[4] = {1, 0, 0, 0};
    for (std::size_t j = 1; j <= 3; ++j) {
        left[j] = u - U[span + 1 - j];
        right[j] = U[span + j] - u;
        double saved = 0;
        for (std::size_t r = 0; r < j; ++r) {
            const double temp = full[r] / (right[r + 1] + left[j - r]);
            full[r] = saved + right[r + 1] * temp;
            saved = left[j - r] * temp;
        }
        full[j] = saved;
    }
    N[0] = full[0], N[1] = full[1], N[2] = full[2];
}

// Row i: dl[i-1]·x[i-1] + d[i]·x[i] + du[i]·x[i+1] = rhs[i].
struct Tridiagonal {
    std::vector<double> dl, d, du;
    std::vector<Point> rhs;
    explicit Tridiagonal(std::size_t n) : dl(n - 1, 0.0), d(n, 0.0), du(n - 1, 0.0), rhs(n) {}
    void row(std::size_t i, double sub, double diag, double sup, Point b) {
        if (i > 0) dl[i - 1] = sub;
        d[i] = diag;
        if (i + 1 < d.size()) du[i] = sup;
        rhs[i] = b;
    }
};

Point lincomb(Point a, double fa, Point b, double fb) {
    return {a.x * fa + b.x * fb, a.y * fa + b.y * fb};
}

// Gaussian elimination with partial pivoting (the row exchanges add a second superdiagonal).
std::vector<Point> solve(Tridiagonal m) {
    const std::size_t n = m.d.size();
    std::vector<double> du2(n, 0.0);
    std::vector<Point>& b = m.rhs;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        if (std::abs(m.d[i]) >= std::abs(m.dl[i])) {
            if (m.d[i] == 0) throw Error("spline fit points give no curve");
            const double f = m.dl[i] / m.d[i];
            m.d[i + 1] -= f * m.du[i];
            b[i + 1] = lincomb(b[i + 1], 1, b[i], -f);
        } else {
            const double f = m.d[i] / m.dl[i];
            m.d[i] = m.dl[i];
            const double below = m.d[i + 1];
            m.d[i + 1] = m.du[i] - f * below;
            if (i + 2 < n) {
                du2[i] = m.du[i + 1];
                m.du[i + 1] = -f * du2[i];
            }
            m.du[i] = below;
            const Point top = b[i];
            b[i] = b[i + 1];
            b[i + 1] = lincomb(top, 1, b[i + 1], -f);
        }
    }
    if (m.d[n - 1] == 0) throw Error("spline fit points give no curve");
    std::vector<Point> x(n);
    for (std::size_t k = n; k-- > 0;) {
        Point v = b[k];
        if (k + 1 < n) v = lincomb(v, 1, x[k + 1], -m.du[k]);
        if (k + 2 < n) v = lincomb(v, 1, x[k + 2], -du2[k]);
        x[k] = {v.x / m.d[k], v.y / m.d[k]};
        if (!std::isfinite(x[k].x) || !std::isfinite(x[k].y))
            throw Error("spline fit points give no curve");
    }
    return x;
}

// The end derivative from a stored tangent: its direction, the total chord length as magnitude.
std::optional<Point> end_derivative(std::optional<Point> tangent, double length) {
    if (!tangent) return std::nullopt;
    if (!std::isfinite(tangent->x) || !std::isfinite(tangent->y))
        throw Error("spline end tangent is not a finite number");
    const double norm = std::hypot(tangent->x, tangent->y);
    if (norm == 0) return std::nullopt;
    return Point{tangent->x / norm * length, tangent->y / norm * length};
}

}  // namespace

Nurbs interpolate_fit_points(const std::vector<Point>& fit, std::optional<Point> start_tangent,
                             std::optional<Point> end_tangent) {
    const ChordParameters cp = chord_parameters(fit);
    const std::size_t n = cp.points.size() - 1;  // last fit point index
    const std::size_t m = n + 2;                 // last control point index
    Nurbs curve;
    curve.degree = 3;
    curve.knots = fit_knots(cp.t);
    const std::vector<double>& u = curve.knots;

    // Unknowns P1 .. Pm-1 (row r holds P(r+1)); P0 and Pm are the end fit points.
    const Point first = cp.points[0], last = cp.points[n];
    Tridiagonal sys(m - 1);
    if (const auto d0 = end_derivative(start_tangent, cp.length)) {
        // C'(0) = 3 (P1 - P0) / u4
        sys.row(0, 0, 1, 0, lincomb(first, 1, *d0, u[4] / 3));
    } else {
        // C''(0) = 0: (P1 - P0) / (u4 - u1) = (P2 - P1) / (u5 - u2)
        const double a = u[4] - u[1], b = u[5] - u[2];
        sys.row(0, 0, 1 / a + 1 / b, -1 / b, Point{first.x / a, first.y / a});
    }
    for (std::size_t k = 1; k < n; ++k) {
        double N[3];
        basis_at_knot(u, k + 3, cp.t[k], N);
        sys.row(k, N[0], N[1], N[2], cp.points[k]);
    }
    if (const auto d1 = end_derivative(end_tangent, cp.length)) {
        // C'(1) = 3 (Pm - Pm-1) / (um+3 - um)
        const double f = (u[m + 3] - u[m]) / 3;
        sys.row(m - 2, 0, 1, 0, lincomb(last, 1, *d1, -f));
    } else {
        // C''(1) = 0: (Pm - Pm-1) / (um+3 - um) = (Pm-1 - Pm-2) / (um+2 - um-1)
        const double c = u[m + 3] - u[m], d = u[m + 2] - u[m - 1];
        sys.row(m - 2, -1 / d, 1 / c + 1 / d, 0, Point{last.x / c, last.y / c});
    }

    curve.control.push_back(to_homogeneous(first, 1.0));
    for (const Point& p : solve(std::move(sys))) curve.control.push_back(to_homogeneous(p, 1.0));
    curve.control.push_back(to_homogeneous(last, 1.0));
    return curve;
}

}  // namespace dxfclean::dxf
