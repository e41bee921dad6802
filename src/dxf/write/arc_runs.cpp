#include "dxf/write/arc_runs.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace dxfclean::dxf {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kRelative = 1e-6;
constexpr double kMaxTurn = 11.0 * kPi / 180.0;
constexpr std::size_t kMinChords = 3;
// Beyond this total turn the first, middle and last points of a run close in on each other (a
// full circle ends where it starts), so the circle is taken through points a third apart.
constexpr double kSpreadTurn = 300.0 * kPi / 180.0;

// Signed angle from the chord a-b to the chord b-c.
double turn_at(const Point& a, const Point& b, const Point& c) {
    const double ux = b.x - a.x, uy = b.y - a.y, vx = c.x - b.x, vy = c.y - b.y;
    return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
}

struct Circle {
    Point centre;
    double radius = 0;
};

// Computed about `a`, so that coordinates far from the origin keep their precision.
std::optional<Circle> circle_through(const Point& a, const Point& b, const Point& c) {
    const double bx = b.x - a.x, by = b.y - a.y, cx = c.x - a.x, cy = c.y - a.y;
    const double d = 2 * (bx * cy - by * cx);
    const double b2 = bx * bx + by * by, c2 = cx * cx + cy * cy;
    const double ux = (cy * b2 - by * c2) / d, uy = (bx * c2 - cx * b2) / d;
    if (d == 0 || !std::isfinite(ux) || !std::isfinite(uy)) return std::nullopt;
    return Circle{{a.x + ux, a.y + uy}, std::hypot(ux, uy)};
}

// tan(included angle / 4) of the arc from a through m to b: the turn at m from a-m to m-b is
// half the included angle, and tan(psi / 2) = sin psi / (1 + cos psi).
double bulge_through(const Point& a, const Point& m, const Point& b) {
    const double ux = m.x - a.x, uy = m.y - a.y, vx = b.x - m.x, vy = b.y - m.y;
    const double cross = ux * vy - uy * vx, dot = ux * vx + uy * vy;
    return cross / (std::hypot(ux, uy) * std::hypot(vx, vy) + dot);
}

struct Run {
    std::size_t first = 0, last = 0;  // point positions; last - first chords
};

// The points read in order, closed paths round to their first point again, with the length of
// every chord and the turn at every inner point.
class ArcFinder {
  public:
    explicit ArcFinder(const Path& path) : q_(path.points) {
        if (path.closed && q_.size() >= 3) q_.push_back(q_.front());
        const std::size_t m = q_.size();
        len_.resize(m > 0 ? m - 1 : 0);
        for (std::size_t k = 0; k + 1 < m; ++k)
            len_[k] = std::hypot(q_[k + 1].x - q_[k].x, q_[k + 1].y - q_[k].y);
        turn_.assign(m, 0.0);
        for (std::size_t k = 1; k + 1 < m; ++k) turn_[k] = turn_at(q_[k - 1], q_[k], q_[k + 1]);
    }

    const std::vector<Point>& points() const { return q_; }

    std::vector<Run> runs() const {
        std::vector<Run> found;
        std::size_t a = 0;
        while (a + kMinChords < q_.size()) {
            const std::size_t b = on_circle_end(a, grown_end(a));
            if (b != a) {
                found.push_back({a, b});
                a = b;
            } else {
                ++a;
            }
        }
        return found;
    }

    // The mean turn of the run's inner points.
    double mean_turn(const Run& run) const {
        double sum = 0;
        for (std::size_t k = run.first + 1; k < run.last; ++k) sum += std::abs(turn_[k]);
        return sum / static_cast<double>(run.last - run.first - 1);
    }

  private:
    // The farthest point b such that the chords from a to b are of equal length and the turns
    // between them equal, of one sense and small enough.
    std::size_t grown_end(std::size_t a) const {
        double min_len = len_[a], max_len = len_[a];
        double min_turn = 0, max_turn = 0;
        bool counter_clockwise = false;
        std::size_t b = a + 1;
        for (; b + 1 < q_.size(); ++b) {
            const double l = len_[b], t = turn_[b], at = std::abs(t);
            const double lo = std::min(min_len, l), hi = std::max(max_len, l);
            if (!(hi - lo <= kRelative * hi) || !(hi > 0)) break;
            if (!(at > 0 && at <= kMaxTurn)) break;
            if (b > a + 1 && (t > 0) != counter_clockwise) break;
            const double tlo = b > a + 1 ? std::min(min_turn, at) : at;
            const double thi = b > a + 1 ? std::max(max_turn, at) : at;
            if (!(thi - tlo <= kRelative * thi)) break;
            min_len = lo, max_len = hi, min_turn = tlo, max_turn = thi;
            counter_clockwise = t > 0;
        }
        return b;
    }

    // The end of the run from a to at most b whose points all lie on its circle: b itself
    // mostly; a run whose small differences add up to a drift off the circle is halved until
    // they no longer do. a when no run of at least kMinChords chords remains.
    std::size_t on_circle_end(std::size_t a, std::size_t b) const {
        while (b - a >= kMinChords) {
            if (on_circle({a, b})) return b;
            if (b - a == kMinChords) break;
            b = a + std::max(kMinChords, (b - a) / 2);
        }
        return a;
    }

    bool on_circle(const Run& run) const {
        const std::size_t chords = run.last - run.first;
        const double total = static_cast<double>(chords) * mean_turn(run);
        std::size_t mid = run.first + chords / 2, last = run.last;
        if (total > kSpreadTurn) {
            const auto step = static_cast<std::size_t>(
                std::max(1.0, std::nearbyint(static_cast<double>(chords) * (2 * kPi / 3) / total)));
            mid = run.first + step;
            last = run.first + 2 * step;
        }
        const auto circle = circle_through(q_[run.first], q_[mid], q_[last]);
        if (!circle) return false;
        for (std::size_t k = run.first; k <= run.last; ++k) {
            const double d = std::hypot(q_[k].x - circle->centre.x, q_[k].y - circle->centre.y);
            if (!(std::abs(d - circle->radius) <= kRelative * circle->radius)) return false;
        }
        return true;
    }

    std::vector<Point> q_;
    std::vector<double> len_;
    std::vector<double> turn_;
};

// Appends the run as arcs of at most a half circle: as few pieces as that allows, of chord
// counts as even as they can be.
void append_run(const ArcFinder& finder, const Run& run, std::vector<ArcVertex>& out) {
    const std::vector<Point>& q = finder.points();
    const std::size_t chords = run.last - run.first;
    const double turn = finder.mean_turn(run);
    std::size_t pieces = 1;
    while (static_cast<double>((chords + pieces - 1) / pieces) * turn > kPi * (1 + kRelative))
        ++pieces;
    for (std::size_t i = 0; i < pieces; ++i) {
        const std::size_t s = run.first + i * chords / pieces;
        const std::size_t e = run.first + (i + 1) * chords / pieces;
        out.push_back({q[s], bulge_through(q[s], q[(s + e) / 2], q[e])});
    }
}

}  // namespace

std::vector<ArcVertex> arc_vertices(const Path& path) {
    std::vector<ArcVertex> out;
    const ArcFinder finder(path);
    const std::vector<Point>& q = finder.points();
    // A closed path's last position repeats its first point, which is not written again.
    const std::size_t end = path.closed && q.size() > path.points.size() ? q.size() - 1 : q.size();
    const std::vector<Run> runs = q.size() > kMinChords ? finder.runs() : std::vector<Run>{};
    auto next_run = runs.begin();
    for (std::size_t k = 0; k < end;) {
        if (next_run != runs.end() && next_run->first == k) {
            append_run(finder, *next_run, out);
            k = next_run->last;
            ++next_run;
        } else {
            out.push_back({q[k], 0.0});
            ++k;
        }
    }
    return out;
}

ArcGeometry arc_geometry(const Point& from, const Point& to, double bulge) {
    const double vx = to.x - from.x, vy = to.y - from.y;
    // The centre lies on the chord's perpendicular bisector, to the left for a counter-clockwise
    // arc, at (1 - bulge^2) / (4 bulge) of the chord's length from its middle.
    const double f = (1 - bulge * bulge) / (4 * bulge);
    const Point centre{from.x + vx / 2 - f * vy, from.y + vy / 2 + f * vx};
    return {centre, std::hypot(from.x - centre.x, from.y - centre.y), 4 * std::atan(bulge)};
}

void grow_by_stretch(const Point& from, const Point& to, double bulge, Point& min, Point& max) {
    const auto add = [&](double x, double y) {
        min.x = std::min(min.x, x), min.y = std::min(min.y, y);
        max.x = std::max(max.x, x), max.y = std::max(max.y, y);
    };
    add(from.x, from.y);
    add(to.x, to.y);
    if (bulge == 0) return;
    const ArcGeometry arc = arc_geometry(from, to, bulge);
    const double start = std::atan2(from.y - arc.centre.y, from.x - arc.centre.x);
    // The circle's extreme points at 0, 90, 180 and 270 degrees that the arc passes.
    const double r = arc.radius;
    const Point extremes[4] = {{arc.centre.x + r, arc.centre.y},
                               {arc.centre.x, arc.centre.y + r},
                               {arc.centre.x - r, arc.centre.y},
                               {arc.centre.x, arc.centre.y - r}};
    for (int quarter = 0; quarter < 4; ++quarter) {
        const double angle = quarter * kPi / 2;
        double offset = std::fmod(arc.included > 0 ? angle - start : start - angle, 2 * kPi);
        if (offset < 0) offset += 2 * kPi;
        if (offset <= std::abs(arc.included)) add(extremes[quarter].x, extremes[quarter].y);
    }
}

}  // namespace dxfclean::dxf
