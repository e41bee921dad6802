#include "cleanup/remove_spike.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <set>

#include "model/primitives.hpp"

namespace dxfclean::cleanup {
namespace {

constexpr double spike_angle_threshold = 10.0;
const double cos_spike_angle_threshold =
    std::cos(spike_angle_threshold * (3.141592653589793 / 180.0));
constexpr int max_search = 20;
// A vertex looks at most max_search + 1 points back and max_search ahead. Once the path has this
// many points, a cut changes what only the vertices near the cut see, and the search limit stays
// at max_search, so vertices already found to be no spike need no new visit.
constexpr std::size_t local_recheck_from = 64;
constexpr int recheck_radius = max_search + 4;

constexpr std::size_t none = std::numeric_limits<std::size_t>::max();

// The path as a doubly linked list over its original indices: cuts are cheap, and the walking
// order (ascending original index) is also the order of the points after every cut.
class SpikeCutter {
  public:
    SpikeCutter(const std::vector<Point>& pts, bool closed)
        : pts_(pts), closed_(closed), n_(pts.size()), prev_(n_), next_(n_), alive_(n_, 1) {
        for (std::size_t k = 0; k < n_; ++k) {
            prev_[k] = k == 0 ? (closed ? n_ - 1 : none) : k - 1;
            next_[k] = k + 1 == n_ ? (closed ? 0 : none) : k + 1;
        }
    }

    // Runs the sweeps; returns how many spikes it cut.
    std::size_t run();
    std::vector<Point> points() const;

  private:
    struct Cut {
        std::size_t first, last;  // the run of removed nodes, in walking order
        std::size_t count;
    };

    // The vertex nearest to `target` and closer than `bound` (the first of equals) among the
    // `limit` vertices that follow `from` along `link`, with the steps taken to reach it.
    struct Near {
        std::size_t vertex = none;
        int steps = 0;
    };
    Near nearest_along(std::size_t from, const std::vector<std::size_t>& link, const Point& target,
                       double bound, int limit) const;
    bool is_end(std::size_t k) const { return !closed_ && (k == head_ || next_[k] == none); }
    std::optional<Cut> visit(std::size_t i) const;
    void apply(const Cut& cut);
    std::size_t next_to_visit();
    void mark_near_cut_for_recheck(std::size_t before, std::size_t after);

    const std::vector<Point>& pts_;
    bool closed_;
    std::size_t n_;
    std::vector<std::size_t> prev_, next_;
    std::vector<char> alive_;
    std::size_t head_ = 0;
    std::size_t cursor_ = 0;         // vertices from here on have not been visited in this sweep
    std::set<std::size_t> recheck_;  // visited vertices that a cut may have turned into spikes
};

std::optional<SpikeCutter::Cut> SpikeCutter::visit(std::size_t i) const {
    if (is_end(i)) return std::nullopt;
    const Point p1 = pts_[prev_[i]], p2 = pts_[i], p3 = pts_[next_[i]];
    const double l1 = std::hypot(p1.x - p2.x, p1.y - p2.y);
    const double l2 = std::hypot(p3.x - p2.x, p3.y - p2.y);
    if (l1 < 1e-12 || l2 < 1e-12) return std::nullopt;
    const double c = std::clamp(
        ((p1.x - p2.x) * (p3.x - p2.x) + (p1.y - p2.y) * (p3.y - p2.y)) / (l1 * l2), -1.0, 1.0);
    if (!(compare_angle(c, spike_angle_threshold, cos_spike_angle_threshold) < 0))
        return std::nullopt;
    const int limit = static_cast<int>(std::min<std::size_t>(max_search, n_ / 2));

    // Forward: the point where the path comes back near p1; the tip and the points up to it go.
    const Near ahead = nearest_along(i, next_, p1, l1 * 0.5, limit);
    if (ahead.vertex != none) {
        const auto removed = static_cast<std::size_t>(ahead.steps);
        if (n_ - removed < 3) return std::nullopt;
        return Cut{i, prev_[ahead.vertex], removed};
    }
    // Backward: a point before the spike's base near p3; it and p3 become neighbours.
    const Near behind = nearest_along(prev_[i], prev_, p3, l2 * 0.5, limit);
    if (behind.vertex == none) return std::nullopt;
    const auto removed = static_cast<std::size_t>(behind.steps + 1);
    if (n_ - removed < 3) return std::nullopt;
    return Cut{next_[behind.vertex], i, removed};
}

SpikeCutter::Near SpikeCutter::nearest_along(std::size_t from, const std::vector<std::size_t>& link,
                                             const Point& target, double bound, int limit) const {
    Near near;
    double best = std::numeric_limits<double>::infinity();
    std::size_t k = from;
    for (int step = 1; step <= limit; ++step) {
        k = link[k];
        if (k == none) break;
        const double d = std::hypot(pts_[k].x - target.x, pts_[k].y - target.y);
        if (d < bound && d < best) {
            best = d;
            near = {k, step};
        }
    }
    return near;
}

void SpikeCutter::apply(const Cut& cut) {
    const std::size_t before = prev_[cut.first], after = next_[cut.last];
    bool head_cut = false;
    for (std::size_t k = cut.first, left = cut.count; left > 0; --left) {
        alive_[k] = 0;
        head_cut = head_cut || k == head_;
        k = next_[k];
    }
    // The run never holds an end of an open path, so both neighbours exist.
    next_[before] = after;
    prev_[after] = before;
    n_ -= cut.count;
    // The remaining points keep ascending index order; after a cut through the first point the
    // order starts right after the cut.
    if (head_cut) head_ = after;
    if (n_ < local_recheck_from) {
        cursor_ = head_;
        recheck_.clear();
        return;
    }
    mark_near_cut_for_recheck(before, after);
}

void SpikeCutter::mark_near_cut_for_recheck(std::size_t before, std::size_t after) {
    std::size_t k = before;
    for (int s = 0; s < recheck_radius && k != none; ++s, k = prev_[k])
        if (k < cursor_) recheck_.insert(k);
    k = after;
    for (int s = 0; s < recheck_radius && k != none; ++s, k = next_[k])
        if (k < cursor_) recheck_.insert(k);
}

// The lowest-index vertex that may still be a spike, or none.
std::size_t SpikeCutter::next_to_visit() {
    while (cursor_ < pts_.size() && !alive_[cursor_]) ++cursor_;
    while (!recheck_.empty() && !alive_[*recheck_.begin()]) recheck_.erase(recheck_.begin());
    if (!recheck_.empty() && *recheck_.begin() < cursor_) {
        const std::size_t k = *recheck_.begin();
        recheck_.erase(recheck_.begin());
        return k;
    }
    if (cursor_ >= pts_.size()) return none;
    return cursor_++;
}

std::size_t SpikeCutter::run() {
    std::size_t cuts = 0;
    cursor_ = head_;
    while (n_ >= 4) {
        const std::size_t i = next_to_visit();
        if (i == none) break;
        if (auto cut = visit(i)) {
            apply(*cut);
            ++cuts;
        }
    }
    return cuts;
}

std::vector<Point> SpikeCutter::points() const {
    std::vector<Point> out;
    out.reserve(n_);
    std::size_t k = head_;
    for (std::size_t left = n_; left > 0; --left, k = next_[k]) out.push_back(pts_[k]);
    return out;
}

}  // namespace

std::size_t remove_spike(PathList& paths) {
    std::size_t total = 0;
    for (Path& path : paths) {
        if (path.points.size() < 4) continue;
        SpikeCutter cutter(path.points, path.closed);
        const std::size_t cuts = cutter.run();
        if (cuts > 0) path.points = cutter.points();
        total += cuts;
    }
    return total;
}

}  // namespace dxfclean::cleanup
