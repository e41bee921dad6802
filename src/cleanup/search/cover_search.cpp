#include "cleanup/search/cover_search.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "cleanup/cancel.hpp"
#include "cleanup/index/median.hpp"
#include "common/error.hpp"
#include "model/grid.hpp"
#include "model/primitives.hpp"

namespace dxfclean::cleanup {
namespace {

// Candidate counts up to this go straight to the index; beyond it a short walk comes first.
constexpr std::size_t direct_gather = 64;
constexpr std::size_t walk_budget = 32;
// Covers of paths with this few segments are tested segment by segment, without the index.
constexpr std::uint32_t few_segments = 8;

bool boxes_overlap(const Extents& a, const Extents& b, double m) {
    return !(a.maxx + m < b.minx || b.maxx + m < a.minx || a.maxy + m < b.miny ||
             b.maxy + m < a.miny);
}

}  // namespace

std::vector<std::size_t> by_length(const std::vector<double>& length, bool longest_first) {
    const std::size_t n = length.size();
    std::vector<std::size_t> order(n);
    // Sorting (length, index) pairs reads the lengths in sequence rather than through the order,
    // and breaks ties by index as a stable sort does; a length that is not a number orders
    // nothing, so then the stable sort runs as such.
    if (std::none_of(length.begin(), length.end(), [](double v) { return std::isnan(v); })) {
        std::vector<std::pair<double, std::size_t>> keyed(n);
        for (std::size_t i = 0; i < n; ++i) keyed[i] = {longest_first ? -length[i] : length[i], i};
        std::sort(keyed.begin(), keyed.end());
        for (std::size_t r = 0; r < n; ++r) order[r] = keyed[r].second;
        return order;
    }
    for (std::size_t i = 0; i < n; ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return longest_first ? length[a] > length[b] : length[a] < length[b];
    });
    return order;
}

int samples_per_segment(double len, double tol) {
    const double q = std::trunc(len / std::max(tol * 0.5, 0.005));
    if (!(q < 98)) return 100;
    return std::max(static_cast<int>(q) + 2, 5);
}

void check_grid_keys(const std::vector<Segment>& segs, const std::vector<double>& lengths,
                     double tol) {
    // The cell is never below 2, so keys fit whenever coordinates stay well inside 2^62; only
    // then is the cell worked out and the filing order replayed, to raise the very error it
    // would raise.
    bool fits = true;
    for (const Segment& s : segs)
        for (double v : {s.a.x, s.a.y, s.b.x, s.b.y})
            if (!(std::abs(v) < 4e18)) fits = false;
    if (fits) return;
    std::vector<double> usable;
    for (double len : lengths)
        if (len > 1e-12) usable.push_back(len);
    double cell = std::max(tol * 100, 2.0);
    if (!usable.empty()) cell = std::max({upper_median(usable) * 2, tol * 100, 2.0});
    for (const Segment& s : segs) {
        cell_index(std::min(s.a.x, s.b.x), cell);
        cell_index(std::max(s.a.x, s.b.x), cell);
        cell_index(std::min(s.a.y, s.b.y), cell);
        cell_index(std::max(s.a.y, s.b.y), cell);
    }
}

CoverSearch::CoverSearch(const PathList& paths, double tol) : tol_(tol) {
    build(paths, nullptr);
}

CoverSearch::CoverSearch(const PathList& paths, const std::vector<std::size_t>& only, double tol)
    : tol_(tol) {
    build(paths, &only);
}

void CoverSearch::build(const PathList& paths, const std::vector<std::size_t>* only) {
    const bool all = only == nullptr;
    const std::size_t n = all ? paths.size() : only->size();
    length_.assign(n, 0.0);
    box_.resize(n);
    usable_.assign(n, 0);
    seg_begin_.assign(n, 0);
    seg_end_.assign(n, 0);
    std::size_t total = 0;
    for (std::size_t i = 0; i < n; ++i) total += paths[all ? i : (*only)[i]].points.size();
    segs_.reserve(total);
    seg_path_.reserve(total);
    seg_len_.reserve(total);
    // Segments in list order; a path's length sums them in that order, which is its
    // consecutive segments and then its closing one.
    for (std::size_t i = 0; i < n; ++i) {
        const Path& path = paths[all ? i : (*only)[i]];
        const auto& pts = path.points;
        if (pts.empty()) continue;
        box_[i] = points_box(pts);
        usable_[i] = pts.size() >= 2;
        if (segs_.size() + pts.size() >= (std::size_t{1} << 28))
            throw Error("too many segments for one covered-path search");
        seg_begin_[i] = static_cast<std::uint32_t>(segs_.size());
        auto add = [&](const Point& a, const Point& b) {
            segs_.push_back({a, b});
            seg_path_.push_back(static_cast<std::uint32_t>(i));
            seg_len_.push_back(std::hypot(b.x - a.x, b.y - a.y));
            length_[i] += seg_len_.back();
        };
        for (std::size_t k = 0; k + 1 < pts.size(); ++k) add(pts[k], pts[k + 1]);
        if (path.closed && pts.size() >= 3) add(pts.back(), pts.front());
        seg_end_[i] = static_cast<std::uint32_t>(segs_.size());
    }
    if (segs_.empty()) return;
    check_grid_keys(segs_, seg_len_, tol_);
    index_.emplace(segs_, seg_len_, tol_);
    order_long_ = by_length(length_, true);
    rank_.resize(n);
    long_lengths_.resize(n);
    for (std::size_t r = 0; r < n; ++r) {
        rank_[order_long_[r]] = r;
        long_lengths_[r] = length_[order_long_[r]];
    }
    next_free_.resize(n + 1);
    for (std::size_t r = 0; r <= n; ++r) next_free_[r] = r;
    marked_.assign(n, 0);
    seen_.assign(n, 0);
}

std::size_t CoverSearch::length_reach(std::size_t i) const {
    const double threshold = length_[i] * 0.3 - tol_;
    // Lengths fall along the longest-first order, so the length gate admits a prefix of it.
    return static_cast<std::size_t>(
        std::partition_point(long_lengths_.begin(), long_lengths_.end(),
                             [&](double length) { return !(length < threshold); }) -
        long_lengths_.begin());
}

std::size_t CoverSearch::best_probe(std::size_t& crowd) const {
    std::size_t best = 0;
    crowd = index_->crowd(probes_[0]);
    for (std::size_t p = 1; p < probes_.size(); ++p) {
        const std::size_t c = index_->crowd(probes_[p]);
        if (c < crowd) best = p, crowd = c;
    }
    return best;
}

void CoverSearch::gather(std::size_t i, const Point& pt, std::size_t from_rank, std::size_t reach,
                         bool skip_marked) {
    ++search_id_;
    ranks_.clear();
    index_->any_near_in(pt, 0, static_cast<std::uint32_t>(segs_.size()), [&](std::uint32_t k) {
        const std::size_t j = seg_path_[k];
        if (seen_[j] == search_id_) return false;
        if (point2seg(pt, segs_[k].a, segs_[k].b) <= tol_) {
            seen_[j] = search_id_;
            if (rank_[j] >= from_rank && rank_[j] < reach && j != i && usable_[j] &&
                boxes_overlap(box_[i], box_[j], tol_) && !(skip_marked && marked_[j]))
                ranks_.push_back(rank_[j]);
        }
        return false;
    });
    std::sort(ranks_.begin(), ranks_.end());
}

void CoverSearch::list_covers() {
    // Who may cover a path depends on the drawing alone, not on the removals made so far, so the
    // lists are gathered before the search, in the order of their probes' places: lookups close
    // together in the drawing find what they read still in the cache.
    struct Place {
        std::size_t place;
        std::uint32_t path;
        Point probe;
    };
    std::vector<Place> places;
    listed_.assign(length_.size(), Listed{});
    for (std::size_t i = 0; i < length_.size(); ++i) {
        if (i % 1024 == 0) cancel_point();
        if (!usable_[i] || length_[i] < 1e-12) continue;
        take_probes(i);
        if (probes_.empty()) continue;
        std::size_t crowd = 0;
        const Point pt = probes_[best_probe(crowd)];
        if (crowd > direct_gather) continue;  // a crowded spot: searched as the run goes
        places.push_back({index_->place(pt), static_cast<std::uint32_t>(i), pt});
    }
    std::sort(places.begin(), places.end(),
              [](const Place& a, const Place& b) { return a.place < b.place; });
    for (const Place& p : places) {
        gather(p.path, p.probe, 0, length_reach(p.path), false);
        if (pool_.size() + ranks_.size() >= std::numeric_limits<std::uint32_t>::max())
            throw Error("too many candidates for one covered-path search");
        listed_[p.path] = {static_cast<std::uint32_t>(pool_.size()),
                           static_cast<std::uint32_t>(ranks_.size()), true};
        for (std::size_t r : ranks_) pool_.push_back(static_cast<std::uint32_t>(r));
    }
}

std::vector<char> CoverSearch::run() {
    list_covers();
    std::size_t visited = 0;
    for (std::size_t i : by_length(length_, false)) {
        if (visited++ % 1024 == 0) cancel_point();
        if (!usable_[i] || length_[i] < 1e-12 || find_cover(i)) mark(i);
    }
    return marked_;
}

std::size_t CoverSearch::next_unmarked_rank(std::size_t rank) {
    std::size_t root = rank;
    while (next_free_[root] != root) root = next_free_[root];
    while (next_free_[rank] != root) {
        const std::size_t up = next_free_[rank];
        next_free_[rank] = root;
        rank = up;
    }
    return root;
}

void CoverSearch::mark(std::size_t i) {
    marked_[i] = 1;
    next_free_[rank_[i]] = rank_[i] + 1;
}

bool CoverSearch::passes_gates(std::size_t i, std::size_t j) const {
    return j != i && !marked_[j] && usable_[j] && !(length_[j] < length_[i] * 0.3 - tol_) &&
           boxes_overlap(box_[i], box_[j], tol_);
}

void CoverSearch::take_probes(std::size_t i) {
    std::vector<Point>& out = probes_;
    out.clear();
    const std::uint32_t b = seg_begin_[i], e = seg_end_[i];
    if (b == e) return;
    auto usable = [&](std::uint32_t k) { return !(seg_len_[k] < 1e-12); };
    std::uint32_t first = b;
    while (first < e && !usable(first)) ++first;
    if (first == e) return;
    std::uint32_t last = e - 1;
    while (!usable(last)) --last;
    std::uint32_t mid = b + (e - b) / 2;
    while (mid < e && !usable(mid)) ++mid;
    out.push_back(segs_[first].a);
    const int m = samples_per_segment(seg_len_[last], tol_);
    out.push_back(sample_point(segs_[last].a, segs_[last].b, m, m));
    // The first sample of a segment is its start point: k = 0 leaves it unchanged.
    if (mid < e) out.push_back(segs_[mid].a);
}

bool CoverSearch::find_cover(std::size_t i) {
    take_probes(i);
    if (listed_[i].ready) {
        const Listed& list = listed_[i];
        for (std::uint32_t k = list.begin; k < list.begin + list.size; ++k) {
            const std::size_t j = order_long_[pool_[k]];
            if (!marked_[j] && path_on_path(i, j)) return true;
        }
        return false;
    }
    const std::size_t reach = length_reach(i);
    const std::vector<Point>& probe = probes_;
    if (probe.empty()) {
        // No sample at all: the first path through the gates covers it.
        for (std::size_t r = next_unmarked_rank(0); r < reach; r = next_unmarked_rank(r + 1))
            if (passes_gates(i, order_long_[r])) return true;
        return false;
    }
    std::size_t best_crowd = 0;
    const std::size_t best = best_probe(best_crowd);
    std::size_t from_rank = 0;
    if (best_crowd > direct_gather) {
        std::size_t steps = 0, r = next_unmarked_rank(0);
        for (; r < reach && steps < walk_budget; r = next_unmarked_rank(r + 1), ++steps) {
            const std::size_t j = order_long_[r];
            if (passes_gates(i, j) && path_on_path(i, j)) return true;
        }
        if (r >= reach) return false;
        from_rank = r;
    }
    // Every cover has a segment within tol of the chosen sample.
    gather(i, probe[best], from_rank, reach, true);
    for (std::size_t r : ranks_)
        if (path_on_path(i, order_long_[r])) return true;
    return false;
}

bool CoverSearch::point_on(const Point& pt, std::size_t j) {
    // Only whether some segment of j lies within tol matters, so the last one that did is tried
    // first: consecutive samples mostly lie along the same segment.
    if (cache_valid_ && point2seg(pt, segs_[cached_seg_].a, segs_[cached_seg_].b) <= tol_)
        return true;
    auto near = [&](std::uint32_t k) {
        if (point2seg(pt, segs_[k].a, segs_[k].b) > tol_) return false;
        cached_seg_ = k;
        cache_valid_ = true;
        return true;
    };
    const std::uint32_t b = seg_begin_[j], e = seg_end_[j];
    if (e - b <= few_segments) {
        for (std::uint32_t k = b; k < e; ++k)
            if (near(k)) return true;
        return false;
    }
    return index_->any_near_in(pt, b, e, near);
}

bool CoverSearch::path_on_path(std::size_t i, std::size_t j) {
    cache_valid_ = false;
    // The probes are samples of i too; trying them first rejects most non-covers at once.
    for (const Point& p : probes_)
        if (!point_on(p, j)) return false;
    for (std::uint32_t k = seg_begin_[i]; k < seg_end_[i]; ++k) {
        const Point a = segs_[k].a, b = segs_[k].b;
        if (seg_len_[k] < 1e-12) continue;
        const int m = samples_per_segment(seg_len_[k], tol_);
        for (int s = 0; s <= m; ++s)
            if (!point_on(sample_point(a, b, s, m), j)) return false;
    }
    return true;
}

}  // namespace dxfclean::cleanup
