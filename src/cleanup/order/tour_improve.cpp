#include "cleanup/order/tour_improve.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "cleanup/cancel.hpp"

namespace dxfclean::cleanup {
namespace {

constexpr std::size_t none = std::numeric_limits<std::size_t>::max();

// The search compares candidate links by sqrt, several times faster than hypot and as good for
// choosing; the tour that comes out is measured with hypot and kept only when it is no longer
// than the baseline.
inline double link(const Point& a, const Point& b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    return std::sqrt(dx * dx + dy * dy);
}

class Improver {
  public:
    Improver(const PathList& paths, const Containment& containment, const Point& from, Tour& tour,
             double eps)
        : paths_(paths), held_(containment), from_(from), tour_(tour), t_(tour.order),
          n_(tour.order.size()), eps_(eps) {
        pos_.assign(paths.size(), none);
        in_.resize(n_);
        out_.resize(n_);
        for (std::size_t k = 0; k < n_; ++k) {
            pos_[t_[k]] = k;
            in_[k] = entry_point(paths_, tour_, t_[k]);
            out_[k] = exit_point(paths_, tour_, t_[k]);
        }
    }

    bool two_opt(std::size_t window);
    bool or_opt(std::size_t window);
    bool pick_starts();

  private:
    // Where the cut at position k begins and ends, kept beside the tour for quick reading.
    const Point& entry(std::size_t k) const { return in_[k]; }
    const Point& exit(std::size_t k) const { return out_[k]; }
    // Where the cutter stands before position k.
    const Point& before(std::size_t k) const { return k == 0 ? from_ : exit(k - 1); }
    // The nearest position after `k` that holds the path at k; none when nothing does.
    std::size_t first_holder(std::size_t k) const {
        std::size_t first = none;
        for (const std::size_t* h = held_.begin(t_[k]); h != held_.end(t_[k]); ++h)
            first = std::min(first, pos_[*h]);
        return first;
    }
    bool holds_any_in(std::size_t k, std::size_t lo, std::size_t hi) const {
        for (const std::size_t* h = held_.begin(t_[k]); h != held_.end(t_[k]); ++h)
            if (pos_[*h] >= lo && pos_[*h] <= hi) return true;
        return false;
    }
    void flip_open(std::size_t path) {
        const Path& p = paths_[path];
        if (!p.closed) tour_.start[path] = p.points.size() - 1 - tour_.start[path];
    }
    void renumber(std::size_t lo, std::size_t hi) {
        for (std::size_t k = lo; k <= hi; ++k) pos_[t_[k]] = k;
    }

    const PathList& paths_;
    const Containment& held_;
    const Point from_;
    Tour& tour_;
    std::vector<std::size_t>& t_;
    const std::size_t n_;
    const double eps_;
    std::vector<std::size_t> pos_;
    std::vector<Point> in_, out_;  // by position
};

// Reverses t[i..j]: the links inside keep their lengths, the two at its ends change. Open paths
// inside are cut from their other ends. A path and one that holds it never both lie inside.
bool Improver::two_opt(std::size_t window) {
    bool changed = false;
    for (std::size_t i = 0; i + 1 < n_; ++i) {
        if ((i & 4095) == 0) cancel_point();
        const Point& a = before(i);
        std::size_t holder = first_holder(i);
        for (std::size_t j = i + 1; j < n_ && j - i <= window; ++j) {
            holder = std::min(holder, first_holder(j));
            if (holder <= j) break;
            double old_len = link(a, entry(i));
            double new_len = link(a, exit(j));
            if (j + 1 < n_) {
                old_len += link(exit(j), entry(j + 1));
                new_len += link(entry(i), entry(j + 1));
            }
            if (new_len - old_len < -eps_) {
                const auto lo = static_cast<std::ptrdiff_t>(i), hi = static_cast<std::ptrdiff_t>(j) + 1;
                std::reverse(t_.begin() + lo, t_.begin() + hi);
                std::reverse(in_.begin() + lo, in_.begin() + hi);
                std::reverse(out_.begin() + lo, out_.begin() + hi);
                for (std::size_t k = i; k <= j; ++k) {
                    flip_open(t_[k]);
                    std::swap(in_[k], out_[k]);  // the same point for a closed path
                }
                renumber(i, j);
                changed = true;
                break;
            }
        }
    }
    return changed;
}

// Moves t[i..e] (one to three paths) to between two neighbours elsewhere in the window, the best
// place first. Moving later must not pass a path that holds one of them; moving earlier must not
// pass a path they hold.
bool Improver::or_opt(std::size_t window) {
    bool changed = false;
    for (std::size_t length = 1; length <= 3; ++length) {
        for (std::size_t i = 0; i + length <= n_; ++i) {
            if ((i & 4095) == 0) cancel_point();
            const std::size_t e = i + length - 1;
            const Point& a = before(i);
            const bool has_next = e + 1 < n_;
            double gain = link(a, entry(i));
            if (has_next) gain += link(exit(e), entry(e + 1)) - link(a, entry(e + 1));
            if (gain <= eps_) continue;
            double best = -eps_;
            std::optional<std::size_t> best_after;  // insert after this position (none: front)
            bool best_front = false;
            auto cost_after = [&](const Point& x, std::size_t k_next) {
                double add = link(x, entry(i));
                if (k_next < n_) add += link(exit(e), entry(k_next)) - link(x, entry(k_next));
                return add - gain;
            };
            // Later: after position k > e.
            std::size_t holder = none;
            for (std::size_t k = i; k <= e; ++k) holder = std::min(holder, first_holder(k));
            for (std::size_t k = e + 1; k < n_ && k - e <= window && k < holder; ++k) {
                const double delta = cost_after(exit(k), k + 1);
                if (delta < best) {
                    best = delta;
                    best_after = k;
                    best_front = false;
                }
            }
            // Earlier: just before position `passed`, passing t[passed .. i - 1].
            for (std::size_t back = 1; back <= window && back <= i; ++back) {
                const std::size_t passed = i - back;  // the path now passed over
                if (holds_any_in(passed, i, e)) break;
                const bool front = passed == 0;
                const double delta = cost_after(front ? from_ : exit(passed - 1), passed);
                if (delta < best) {
                    best = delta;
                    best_after = front ? none : passed - 1;
                    best_front = front;
                }
            }
            if (!best_after && !best_front) continue;
            const auto first = static_cast<std::ptrdiff_t>(i);
            const auto last = static_cast<std::ptrdiff_t>(e) + 1;
            auto move = [&](std::ptrdiff_t a, std::ptrdiff_t mid, std::ptrdiff_t b) {
                std::rotate(t_.begin() + a, t_.begin() + mid, t_.begin() + b);
                std::rotate(in_.begin() + a, in_.begin() + mid, in_.begin() + b);
                std::rotate(out_.begin() + a, out_.begin() + mid, out_.begin() + b);
            };
            if (!best_front && *best_after > e) {
                move(first, last, static_cast<std::ptrdiff_t>(*best_after) + 1);
                renumber(i, *best_after);
            } else {
                const std::size_t at = best_front ? 0 : *best_after + 1;
                move(static_cast<std::ptrdiff_t>(at), first, last);
                renumber(at, e);
            }
            changed = true;
        }
    }
    return changed;
}

// Each path in turn begins where it best joins the cut before and the cut after it.
bool Improver::pick_starts() {
    bool changed = false;
    for (std::size_t k = 0; k < n_; ++k) {
        if ((k & 4095) == 0) cancel_point();
        const std::size_t path = t_[k];
        const Path& p = paths_[path];
        const Point& a = before(k);
        const Point* b = k + 1 < n_ ? &entry(k + 1) : nullptr;
        auto cost = [&](const Point& in, const Point& out) {
            return link(a, in) + (b ? link(out, *b) : 0.0);
        };
        std::size_t& start = tour_.start[path];
        double current = cost(entry(k), exit(k));
        if (p.closed) {
            for (std::size_t v = 0; v < p.points.size(); ++v) {
                const double c = cost(p.points[v], p.points[v]);
                if (c < current - eps_) {
                    current = c;
                    start = v;
                    in_[k] = out_[k] = p.points[v];
                    changed = true;
                }
            }
        } else if (p.points.size() > 1) {
            const std::size_t other = p.points.size() - 1 - start;
            if (cost(p.points[other], p.points[start]) < current - eps_) {
                std::swap(in_[k], out_[k]);
                start = other;
                changed = true;
            }
        }
    }
    return changed;
}

}  // namespace

double improve_tour(const PathList& paths, const Containment& containment, const Point& from,
                    Tour& tour, const ImproveLimits& limits) {
    double span = 0;
    for (std::size_t path : tour.order)
        span = std::max(span, link(from, entry_point(paths, tour, path)));
    // A change must shorten the tour by more than the rounding of the sums it compares.
    const double eps = std::max(span, 1.0) * 1e-12;
    Improver improver(paths, containment, from, tour, eps);
    double length = tour_length(paths, tour, from);
    for (std::size_t round = 0; round < limits.rounds; ++round) {
        bool changed = improver.two_opt(limits.window);
        changed |= improver.or_opt(limits.window);
        changed |= improver.pick_starts();
        const double shorter = tour_length(paths, tour, from);
        // Later rounds gain less and less; one that gains under 1/2000 is the last.
        const bool worth_more = shorter < length * (1 - 1.0 / 2000);
        length = shorter;
        if (!changed || !worth_more) break;
    }
    return length;
}

}  // namespace dxfclean::cleanup
