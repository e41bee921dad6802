#include "dxf/write/arc_fit/fit_arcs.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "dxf/write/arc_fit/biarc.hpp"
#include "dxf/write/arc_fit/fit_check.hpp"
#include "dxf/write/arc_fit/line_runs.hpp"
#include "dxf/write/arc_fit/outline.hpp"
#include "dxf/write/arc_fit/tangents.hpp"
#include "dxf/write/arc_fit/tidy_pieces.hpp"

namespace dxfclean::dxf {
namespace {

using namespace arc_fit;

// The fitting keeps a little inside the distance, so that tidying (which moves the curve by a
// hundredth of it at most) never takes it outside.
constexpr double kFitShare = 0.95;
// Points closer than this share of the distance count as one.
constexpr double kMergeShare = 1e-6;
// Turns up to this are no kink; a fillet takes at most this share of the lines it joins.
constexpr double kFlatTurn = 0.05 * std::numbers::pi / 180;
constexpr double kFilletShare = 0.45;

struct Section {
    std::size_t first = 0, last = 0;
    std::vector<LineRun> lines;
};

class Fitter {
  public:
    Fitter(const Outline& outline, double tol) : o_(outline), tol_(tol) {}

    std::vector<ArcPiece> fit() {
        std::vector<Section> sections;
        std::size_t start = 0;
        for (std::size_t k = 1; k <= o_.last(); ++k) {
            if (!o_.section_end(k)) continue;
            sections.push_back({start, k, find_line_runs(o_, start, k, tol_)});
            start = k;
        }
        closing_tangent_ = closing_tangent(sections);
        for (const Section& s : sections) fit_section(s);
        blend_at_start();
        return std::move(pieces_);
    }

  private:
    // A closed path's first point, when it is no corner, is where the last section meets the
    // first: both take the same tangent there, a line's if one starts or ends there (two lines
    // meeting there at an angle are blended afterwards).
    std::optional<Vec> closing_tangent(const std::vector<Section>& sections) const {
        if (!o_.closed() || o_.corner(0)) return std::nullopt;
        const Section& first = sections.front();
        const Section& last = sections.back();
        if (!first.lines.empty() && first.lines.front().from == 0)
            return direction(first.lines.front());
        if (!last.lines.empty() && last.lines.back().to == o_.last())
            return direction(last.lines.back());
        return estimate_tangent(o_, 0, 2, 2);
    }

    // Two lines meeting at an angle at a closed path's first point, which stays a vertex: each
    // bends towards the direction halfway between them by a short biarc ending at the point,
    // short enough to keep within half the distance of its line.
    void blend_at_start() {
        if (!o_.closed() || o_.corner(0) || pieces_.size() < 2) return;
        const ArcPiece first = pieces_.front(), last = pieces_.back();
        if (first.bulge != 0 || last.bulge != 0) return;
        const Vec d1 = unit(last.to - last.from), d2 = unit(first.to - first.from);
        if (std::abs(angle_between(d1, d2)) <= kFlatTurn) return;
        const Vec m = unit({d1.x + d2.x, d1.y + d2.y});
        const Point& p = first.from;
        double reach = kFilletShare * std::min(length(last.to - last.from), length(first.to - first.from));
        for (int tries = 0; tries < 60; ++tries, reach /= 2) {
            const Point q1{p.x - reach * d1.x, p.y - reach * d1.y};
            const Point q2{p.x + reach * d2.x, p.y + reach * d2.y};
            const auto in = make_biarc(q1, d1, p, m), out = make_biarc(p, m, q2, d2);
            if (!in || !out || !near_line(*in, q1, d1) || !near_line(*out, q2, d2)) continue;
            pieces_.back().to = q1;
            append(pieces_, *in);
            std::vector<ArcPiece> front;
            append(front, *out);
            front.push_back({q2, first.to, 0});
            pieces_.erase(pieces_.begin());
            pieces_.insert(pieces_.begin(), front.begin(), front.end());
            return;
        }
    }

    static void append(std::vector<ArcPiece>& to, const Biarc& b) {
        to.push_back(b.first);
        if (b.count == 2) to.push_back(b.second);
    }

    bool near_line(const Biarc& b, const Point& on, const Vec& d) const {
        const ArcPiece both[2] = {b.first, b.second};
        for (int k = 0; k < b.count; ++k)
            for (const double f : {0.25, 0.5, 0.75, 1.0})
                if (std::abs(cross(d, point_along(both[k], f) - on)) > tol_ / 2) return false;
        return true;
    }

    Vec direction(const LineRun& run) const {
        return unit(o_.points()[run.to] - o_.points()[run.from]);
    }

    // The tangent at a section's end k where no line decides it.
    Vec end_tangent_at(std::size_t k, bool leaving) const {
        if (closing_tangent_ && (k == 0 || k == o_.last())) return *closing_tangent_;
        return leaving ? estimate_tangent(o_, k, 0, 2) : estimate_tangent(o_, k, 2, 0);
    }

    void fit_section(const Section& s) {
        const std::vector<Point>& q = o_.points();
        std::size_t at = s.first;
        std::optional<Vec> leaving;  // set when a line ends at `at`
        for (const LineRun& line : s.lines) {
            if (line.from > at) {
                const Vec t0 = leaving ? *leaving : end_tangent_at(at, true);
                fit_gap(s, at, line.from, t0, direction(line), true);
            }
            // A line straight after a line (the gap before it may have ended with its chord as
            // a line, where no arc joined it smoothly) is joined by a fillet.
            const bool after_line = line.from > s.first && !pieces_.empty() &&
                                    pieces_.back().bulge == 0 && pieces_.back().to == q[line.from];
            if (after_line)
                add_after_line(q[line.from], q[line.to]);
            else
                pieces_.push_back({q[line.from], q[line.to], 0});
            at = line.to;
            leaving = direction(line);
        }
        if (at < s.last) {
            const Vec t0 = leaving ? *leaving : end_tangent_at(at, true);
            fit_gap(s, at, s.last, t0, end_tangent_at(s.last, false), false);
        }
    }

    // A line straight after another: where they meet at an angle, a fillet small enough to pass
    // within half the distance of the point they shared joins them in the same direction.
    void add_after_line(const Point& from, const Point& to) {
        ArcPiece& before = pieces_.back();
        const Vec d1 = unit(before.to - before.from), d2 = unit(to - from);
        const double turn = angle_between(d1, d2);
        if (std::abs(turn) <= kFlatTurn) {
            pieces_.push_back({from, to, 0});
            return;
        }
        const double half = std::abs(turn) / 2;
        const double radius = (tol_ / 2) / (1 / std::cos(half) - 1);
        const double room = kFilletShare * std::min(length(before.to - before.from), length(to - from));
        const double reach = std::min(radius * std::tan(half), room);
        const Point p1{from.x - reach * d1.x, from.y - reach * d1.y};
        const Point p2{from.x + reach * d2.x, from.y + reach * d2.y};
        before.to = p1;
        pieces_.push_back({p1, p2, std::tan(turn / 4)});
        pieces_.push_back({p2, to, 0});
    }

    // Biarcs from position `from` (leaving along t0) to `to` (arriving along t1), each reaching
    // as far as it keeps to the distance; the tangents where they meet come from the points.
    // `to_line`: a line starts at `to`, so a last chord that no arc joins to it smoothly is better
    // a line of its own, which a fillet joins to it.
    void fit_gap(const Section& s, std::size_t from, std::size_t to, Vec t0, const Vec& t1,
                 bool to_line) {
        const auto tangent_at = [&](std::size_t j) {
            return j == to ? t1 : estimate_tangent(o_, j, std::min<std::size_t>(2, j - s.first),
                                                   std::min<std::size_t>(2, s.last - j));
        };
        std::size_t i = from;
        std::size_t last_reach = 1;
        while (i < to) {
            std::optional<Biarc> best;
            std::size_t reach = i;
            const auto attempt = [&](std::size_t j) {
                const Vec tj = tangent_at(j);
                const auto b = make_biarc(o_.points()[i], t0, o_.points()[j], tj);
                if (!b) return false;
                const ArcPiece both[2] = {b->first, b->second};
                if (!pieces_fit(o_, i, j, std::span(both, b->count), tol_)) return false;
                best = b, reach = j;
                return true;
            };
            // The search starts from the reach of the piece before: neighbouring pieces are
            // mostly alike, so a guess that holds needs few more attempts.
            const std::size_t guess = std::min(to, i + std::max<std::size_t>(1, last_reach));
            std::size_t good = i, bad = to + 1;
            if (attempt(guess)) {
                good = guess;
                for (std::size_t step = guess - i; good < to; step *= 2) {
                    const std::size_t j = std::min(to, i + 2 * step);
                    if (!attempt(j)) {
                        bad = j;
                        break;
                    }
                    good = j;
                }
            } else {
                bad = guess;
            }
            while (bad - good > 1) {
                const std::size_t mid = good + (bad - good) / 2;
                if (attempt(mid)) good = mid;
                else bad = mid;
            }
            if (good == i) {
                // No biarc keeps to the distance over this chord (tangents that disagree with
                // the points): the one arc leaving along t0 if it does, so that no kink shows;
                // else the chord itself, with a kink, and afresh after it.
                const Point& a = o_.points()[i];
                const Point& b = o_.points()[i + 1];
                const auto arc = arc_leaving(a, t0, b);
                const bool arc_fits =
                    arc && pieces_fit(o_, i, i + 1, std::span(&*arc, 1), tol_) &&
                    !(to_line && i + 1 == to &&
                      std::abs(angle_between(end_tangent(*arc), t1)) > kFlatTurn);
                pieces_.push_back(arc_fits ? *arc : ArcPiece{a, b, 0});
                ++i;
                t0 = arc_fits ? end_tangent(*arc) : tangent_at(i);
                last_reach = 1;
                continue;
            }
            if (reach != good) attempt(good);
            pieces_.push_back(best->first);
            if (best->count == 2) pieces_.push_back(best->second);
            t0 = tangent_at(good);
            last_reach = good - i;
            i = good;
        }
    }

    const Outline& o_;
    double tol_;
    std::optional<Vec> closing_tangent_;
    std::vector<ArcPiece> pieces_;
};

std::vector<ArcVertex> as_written(const Path& path) {
    std::vector<ArcVertex> out;
    for (const Point& p : path.points) out.push_back({p, 0.0});
    return out;
}

}  // namespace

std::vector<ArcVertex> fit_arcs(const Path& path, double dist) {
    const Outline outline(path, kMergeShare * dist);
    if (outline.points().size() < 3) return as_written(path);
    const std::vector<ArcPiece> pieces =
        tidy_pieces(Fitter(outline, kFitShare * dist).fit(), dist);
    std::vector<ArcVertex> out;
    out.reserve(pieces.size() + 1);
    for (const ArcPiece& p : pieces) out.push_back({p.from, p.bulge});
    if (!outline.closed()) out.push_back({pieces.back().to, 0.0});
    return out;
}

}  // namespace dxfclean::dxf
