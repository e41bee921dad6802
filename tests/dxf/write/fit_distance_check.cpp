#include "fit_distance_check.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace fitcheck {
namespace {

using dxfclean::Point;
constexpr double pi = std::numbers::pi;

double seg_dist(const Point& q, const Point& a, const Point& b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double l2 = dx * dx + dy * dy;
    double t = l2 > 0 ? ((q.x - a.x) * dx + (q.y - a.y) * dy) / l2 : 0;
    t = std::max(0.0, std::min(1.0, t));
    return std::hypot(q.x - a.x - t * dx, q.y - a.y - t * dy);
}

// Samples of one stretch, its start included, its end not; the arc sampled so finely that the
// polyline of samples keeps within dist / 1000 of it.
void sample(const Point& a, const Point& b, double bulge, double dist, std::vector<Point>& out) {
    if (bulge == 0) {
        const int n = 64;
        for (int i = 0; i < n; ++i)
            out.push_back({a.x + (b.x - a.x) * i / n, a.y + (b.y - a.y) * i / n});
        return;
    }
    const CircleOf c = circle_of(a, b, bulge);
    const double theta = 4 * std::atan(bulge);
    const double step = 2 * std::acos(std::max(-1.0, 1 - dist * 1e-3 / c.radius));
    const int n = std::clamp(static_cast<int>(std::ceil(std::abs(theta) / step)), 64, 20000);
    const double start = std::atan2(a.y - c.centre.y, a.x - c.centre.x);
    for (int i = 0; i < n; ++i) {
        const double phi = start + theta * i / n;
        out.push_back({c.centre.x + c.radius * std::cos(phi), c.centre.y + c.radius * std::sin(phi)});
    }
}

double direction(double x, double y) {
    return std::atan2(y, x);
}

double wrap(double a) {
    while (a > pi) a -= 2 * pi;
    while (a <= -pi) a += 2 * pi;
    return a;
}

}  // namespace

CircleOf circle_of(const Point& from, const Point& to, double bulge) {
    const double theta = 4 * std::atan(bulge);
    const double dx = to.x - from.x, dy = to.y - from.y, c = std::hypot(dx, dy);
    const double r = c / (2 * std::sin(std::abs(theta) / 2));
    const double h = (c / 2) / std::tan(theta / 2);  // signed: left of the chord when > 0
    return {{(from.x + to.x) / 2 - dy / c * h, (from.y + to.y) / 2 + dx / c * h}, r};
}

Verdict judge(const dxfclean::Path& path, const std::vector<dxfclean::dxf::ArcVertex>& written,
              double dist) {
    Verdict v;
    // The path's distinct points, and per chord the turns at its ends.
    // Points a millionth of dist apart are one point: their chord has no direction to turn from.
    const auto same = [dist](const Point& a, const Point& b) {
        return std::abs(a.x - b.x) <= dist * 1e-6 && std::abs(a.y - b.y) <= dist * 1e-6;
    };
    std::vector<Point> p;
    for (const Point& q : path.points)
        if (p.empty() || !same(q, p.back())) p.push_back(q);
    if (path.closed)
        while (p.size() > 1 && same(p.back(), p.front())) p.pop_back();
    const std::size_t n = p.size();
    const bool closed = path.closed && n >= 3;
    const auto turn_at = [&](std::size_t k) -> double {
        if (!closed && (k == 0 || k + 1 == n)) return 0;
        const Point& a = p[(k + n - 1) % n];
        const Point& b = p[k];
        const Point& c = p[(k + 1) % n];
        return wrap(direction(c.x - b.x, c.y - b.y) - direction(b.x - a.x, b.y - a.y));
    };
    std::vector<double> turns(n);
    for (std::size_t k = 0; k < n; ++k) turns[k] = turn_at(k);
    const double corner = 20 * pi / 180;
    const std::size_t chords = closed ? n : n - 1;
    // Beside chord k, the circle through its ends and the point before (where its start turns
    // gently) or after it (where its end does): R = abc / 4 area, sagitta R - sqrt(R^2 - c^2/4).
    const auto circle_bulge = [](const Point& a, const Point& b, const Point& c, double chord) {
        const double ab = std::hypot(b.x - a.x, b.y - a.y), bc = std::hypot(c.x - b.x, c.y - b.y);
        const double ca = std::hypot(a.x - c.x, a.y - c.y);
        const double area = std::abs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2;
        if (area == 0) return 0.0;
        const double r = ab * bc * ca / (4 * area);
        return r - std::sqrt(std::max(0.0, r * r - chord * chord / 4));
    };
    std::vector<double> allowance(chords);
    for (std::size_t k = 0; k < chords; ++k) {
        const std::size_t e = (k + 1) % n;
        const double c = std::hypot(p[e].x - p[k].x, p[e].y - p[k].y);
        if (std::abs(turns[k]) < corner && (closed || k > 0))
            allowance[k] = std::max(allowance[k], circle_bulge(p[(k + n - 1) % n], p[k], p[e], c));
        if (std::abs(turns[e]) < corner && (closed || e + 1 < n))
            allowance[k] = std::max(allowance[k], circle_bulge(p[k], p[e], p[(e + 1) % n], c));
    }

    const std::size_t m = written.size();
    const std::size_t stretches = path.closed ? m : m - 1;
    std::vector<Point> samples;
    for (std::size_t k = 0; k < stretches; ++k) {
        const auto& from = written[k];
        const auto& to = written[(k + 1) % m];
        sample(from.p, to.p, from.bulge, dist, samples);
        v.largest_bulge = std::max(v.largest_bulge, std::abs(from.bulge));
        (from.bulge == 0 ? v.lines : v.arcs)++;
    }
    if (!path.closed) samples.push_back(written.back().p);

    for (const Point& q : p) {
        double best = INFINITY;
        for (std::size_t s = 0; s + 1 < samples.size(); ++s)
            best = std::min(best, seg_dist(q, samples[s], samples[s + 1]));
        if (path.closed) best = std::min(best, seg_dist(q, samples.back(), samples.front()));
        v.vertex_to_curve = std::max(v.vertex_to_curve, best);
    }
    v.curve_to_path = -INFINITY;
    for (const Point& s : samples) {
        double best = INFINITY;
        for (std::size_t k = 0; k < chords; ++k)
            best = std::min(best, seg_dist(s, p[k], p[(k + 1) % n]) - allowance[k] - dist);
        v.curve_to_path = std::max(v.curve_to_path, best);
    }

    // Directions where the stretches meet: a stretch leaves its start turned back by half its
    // included angle from the chord and reaches its end turned on by as much.
    const auto chord_dir = [&](std::size_t k) {
        const Point& a = written[k].p;
        const Point& b = written[(k + 1) % m].p;
        return direction(b.x - a.x, b.y - a.y);
    };
    const auto is_corner = [&](const Point& q) {
        for (std::size_t k = 0; k < n; ++k)
            if (same(p[k], q)) return std::abs(turns[k]) >= corner;
        return false;
    };
    for (std::size_t k = 0; k < (n >= 3 ? m : 0); ++k) {  // fewer points are written as they are
        if (!path.closed && (k == 0 || k + 1 == m)) continue;
        const std::size_t before = (k + m - 1) % m;
        if (is_corner(written[k].p)) continue;
        const double arriving = chord_dir(before) + 2 * std::atan(written[before].bulge);
        const double leaving = chord_dir(k) - 2 * std::atan(written[k].bulge);
        v.kink_degrees = std::max(v.kink_degrees, std::abs(wrap(leaving - arriving)) * 180 / pi);
    }
    v.ends_kept = !written.empty() && written.front().p == path.points.front() &&
                  (path.closed || written.back().p == path.points.back());
    return v;
}

}  // namespace fitcheck
