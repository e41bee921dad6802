/*
 * Finds the paths of a drawing that lie, within tol, along some other single path, and returns one
 * mark per path. The constructor prepares lengths, boxes, the flat segment list with each path's
 * range in it, a spatial index and a longest-first ranking. The run then judges paths from
 * shortest to longest; for each, cheap gates and a few probe points thin out the possible covers
 * before all samples are compared. Marks feed back into the search: a marked path can no longer
 * cover another, which keeps two equal paths from removing each other.
 */
#include "cleanup/cover_search.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "common/error.hpp"
#include "model/grid.hpp"
#include "model/primitives.hpp"
#include "model/segments.hpp"

namespace dxfclean::cleanup {
namespace {

// Candidate counts up to this go straight to the index; beyond it a short walk comes first.
constexpr std::size_t direct_gather = 64;
// Counts the unmarked ranks visited, including those the gates turn away, so the walk stays short
// even when hardly any path qualifies.
constexpr std::size_t walk_budget = 32;
// Covers of paths with this few segments are tested segment by segment, without the index.
constexpr std::uint32_t few_segments = 8;

// Boxes exactly m apart still count as overlapping, in line with the distance tests, which accept
// a distance equal to tol.
bool boxes_overlap(const Extents& a, const Extents& b, double m) {
    return !(a.maxx + m < b.minx || b.maxx + m < a.minx || a.maxy + m < b.miny ||
             b.maxy + m < a.miny);
}

// The closing segment counts only from three points on; with two it would run back over the only
// segment and double the length.
double path_length(const Path& p) {
    const auto& pts = p.points;
    double total = 0.0;
    for (std::size_t k = 0; k + 1 < pts.size(); ++k)
        total += std::hypot(pts[k + 1].x - pts[k].x, pts[k + 1].y - pts[k].y);
    if (p.closed && pts.size() >= 3)
        total += std::hypot(pts.front().x - pts.back().x, pts.front().y - pts.back().y);
    return total;
}

// Needs at least one point, since the box starts from the first; the constructor skips empty paths
// for this reason.
Extents path_box(const std::vector<Point>& pts) {
    Extents e{pts.front().x, pts.front().y, pts.front().x, pts.front().y};
    for (const Point& p : pts) {
        e.minx = std::min(e.minx, p.x);
        e.miny = std::min(e.miny, p.y);
        e.maxx = std::max(e.maxx, p.x);
        e.maxy = std::max(e.maxy, p.y);
    }
    return e;
}

}  // namespace

// Returns the number of intervals m, so a segment is sampled at m + 1 points, about half a tol
// apart but no finer than 0.005. With len 10 and tol 1 the step is 0.5, q is 20 and m is 22. The
// result stays within 5 to 100; the negated comparison also sends NaN and huge quotients to 100
// before the cast to int, which could not hold them.
int samples_per_segment(double len, double tol) {
    const double q = std::trunc(len / std::max(tol * 0.5, 0.005));
    if (!(q < 98)) return 100;
    return std::max(static_cast<int>(q) + 2, 5);
}

// Twice the median length, but at least 100 tol and at least 2. Lengths 1, 2, 3 and 10 with tol
// 0.01 take the element at index 2, which is 3, and give a cell of 6. The median keeps a few very
// long segments from inflating the cells.
double cover_cell_size(const std::vector<SegmentRef>& segs, double tol) {
    std::vector<double> lengths;
    lengths.reserve(segs.size());
    for (const SegmentRef& s : segs) {
        const double len = std::hypot(s.end.x - s.start.x, s.end.y - s.start.y);
        if (len > 1e-12) lengths.push_back(len);
    }
    if (lengths.empty()) return std::max(tol * 100, 2.0);
    const auto mid = lengths.begin() + static_cast<std::ptrdiff_t>(lengths.size() / 2);
    std::nth_element(lengths.begin(), mid, lengths.end());
    return std::max({*mid * 2, tol * 100, 2.0});
}

void check_grid_keys(const std::vector<SegmentRef>& segs, double cell) {
    // Keys grow monotonically with the coordinates, so the extremes decide; only when they fail
    // is the filing order replayed to raise the very error it would raise.
    double lo = std::numeric_limits<double>::infinity(), hi = -lo;
    bool bad = false;
    for (const SegmentRef& s : segs)
        for (double v : {s.start.x, s.start.y, s.end.x, s.end.y}) {
            // A NaN has to be flagged here because std::min and std::max, called in this argument
            // order, keep the old value and would let it pass unnoticed.
            if (std::isnan(v)) bad = true;
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    if (!bad) {
        try {
            cell_index(lo, cell);
            cell_index(hi, cell);
            return;
        } catch (const Error&) {
        }
    }
    for (const SegmentRef& s : segs) {
        cell_index(std::min(s.start.x, s.end.x), cell);
        cell_index(std::max(s.start.x, s.end.x), cell);
        cell_index(std::min(s.start.y, s.end.y), cell);
        cell_index(std::max(s.start.y, s.end.y), cell);
    }
}

CoverSearch::CoverSearch(const PathList& paths, double tol) : paths_(paths), tol_(tol) {
    const std::size_t n = paths.size();
    length_.resize(n);
    box_.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        length_[i] = path_length(paths[i]);
        if (!paths[i].points.empty()) box_[i] = path_box(paths[i].points);
    }
    segs_ = get_allseg(paths);
    if (segs_.empty()) return;
    if (segs_.size() >= (std::size_t{1} << 28)) throw Error("too many segments for one search");
    check_grid_keys(segs_, cover_cell_size(segs_, tol));
    seg_begin_.assign(n, 0);
    seg_end_.assign(n, 0);
    // The backward walk leaves each path's first segment index, the forward one its last plus one.
    // Paths without segments keep the empty range 0 to 0. The ranges hold only if the segments of
    // a path are consecutive in the list.
    for (std::size_t k = segs_.size(); k-- > 0;) seg_begin_[segs_[k].path_index] = k;
    for (std::size_t k = 0; k < segs_.size(); ++k) seg_end_[segs_[k].path_index] = k + 1;
    index_.emplace(segs_, tol);
    order_long_.resize(n);
    for (std::size_t i = 0; i < n; ++i) order_long_[i] = i;
    // Stable, so paths of equal length keep their index order; rank_ below is the inverse of this
    // ordering.
    std::stable_sort(order_long_.begin(), order_long_.end(),
                     [&](std::size_t a, std::size_t b) { return length_[a] > length_[b]; });
    rank_.resize(n);
    for (std::size_t r = 0; r < n; ++r) rank_[order_long_[r]] = r;
    // One slot more than there are paths: slot n always points to itself and ends every search for
    // a free rank.
    next_free_.resize(n + 1);
    for (std::size_t r = 0; r <= n; ++r) next_free_[r] = r;
    marked_.assign(n, 0);
    seen_.assign(n, 0);
}

// Paths with fewer than two points or practically no length are marked without a search. Of two
// identical paths 0 and 1, path 0 is judged first and marked because 1 covers it; path 1 then
// finds 0 marked and stays.
std::vector<char> CoverSearch::run() {
    std::vector<std::size_t> order(paths_.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return length_[a] < length_[b]; });
    for (std::size_t i : order) {
        if (paths_[i].points.size() < 2 || length_[i] < 1e-12 || find_cover(i)) mark(i);
    }
    return marked_;
}

// Returns the first unmarked rank at or after `rank`, or n when none is left. The second loop
// points every slot passed on the way straight at the result, so long runs of marked ranks are
// crossed only once.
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

// Both records must change together: the gates read the mark, while the rank walk follows the link
// to the next slot.
void CoverSearch::mark(std::size_t i) {
    marked_[i] = 1;
    next_free_[rank_[i]] = rank_[i] + 1;
}

// A cover may be shorter than the path it covers, as when the path runs back and forth over it, so
// only 30 percent of the length less tol is asked for. A path of length 10 with tol 0.1 needs a
// cover of at least 2.9.
bool CoverSearch::passes_gates(std::size_t i, std::size_t j) const {
    return j != i && !marked_[j] && paths_[j].points.size() >= 2 &&
           !(length_[j] < length_[i] * 0.3 - tol_) && boxes_overlap(box_[i], box_[j], tol_);
}

// Picks up to three samples of path i: the start of its first usable segment, the end of its last,
// and the start of one from the middle on. Segments shorter than 1e-12 are passed over, as in the
// full comparison, and a path made only of those leaves the list empty.
void CoverSearch::take_probes(std::size_t i) {
    std::vector<Point>& out = probes_;
    out.clear();
    const std::uint32_t b = seg_begin_[i], e = seg_end_[i];
    if (b == e) return;
    auto usable = [&](std::uint32_t k) {
        const SegmentRef& s = segs_[k];
        return !(std::hypot(s.end.x - s.start.x, s.end.y - s.start.y) < 1e-12);
    };
    std::uint32_t first = b;
    while (first < e && !usable(first)) ++first;
    if (first == e) return;
    // Needs no lower bound, because a usable segment is known to exist at `first`.
    std::uint32_t last = e - 1;
    while (!usable(last)) --last;
    std::uint32_t mid = b + (e - b) / 2;
    while (mid < e && !usable(mid)) ++mid;
    out.push_back(segs_[first].start);
    const SegmentRef& ls = segs_[last];
    const int m = samples_per_segment(std::hypot(ls.end.x - ls.start.x, ls.end.y - ls.start.y),
                                      tol_);
    // Uses the same m as the full comparison, so this probe is exactly the last sample taken there
    // and cannot reject a path that comparison would accept.
    out.push_back(sample_point(ls.start, ls.end, m, m));
    // The first sample of a segment is its start point: k = 0 leaves it unchanged.
    if (mid < e) out.push_back(segs_[mid].start);
}

bool CoverSearch::find_cover(std::size_t i) {
    const double threshold = length_[i] * 0.3 - tol_;
    // Lengths fall along the longest-first order, so the length gate admits a prefix of it.
    const std::size_t reach = static_cast<std::size_t>(
        std::partition_point(order_long_.begin(), order_long_.end(),
                             [&](std::size_t j) { return !(length_[j] < threshold); }) -
        order_long_.begin());
    take_probes(i);
    const std::vector<Point>& probe = probes_;
    if (probe.empty()) {
        // No sample at all: the first path through the gates covers it.
        for (std::size_t r = next_unmarked_rank(0); r < reach; r = next_unmarked_rank(r + 1))
            if (passes_gates(i, order_long_[r])) return true;
        return false;
    }
    // A cover must pass near every probe, so any one of them could drive the search; the one with
    // the smallest crowd leaves the fewest candidates to gather.
    std::size_t best = 0, best_crowd = index_->crowd(probe[0]);
    for (std::size_t p = 1; p < probe.size(); ++p) {
        const std::size_t c = index_->crowd(probe[p]);
        if (c < best_crowd) best = p, best_crowd = c;
    }
    std::size_t from_rank = 0;
    // In a crowded spot the longest paths are tried directly first, since one of them may settle
    // the matter without gathering anything.
    if (best_crowd > direct_gather) {
        std::size_t steps = 0, r = next_unmarked_rank(0);
        for (; r < reach && steps < walk_budget; r = next_unmarked_rank(r + 1), ++steps) {
            const std::size_t j = order_long_[r];
            if (passes_gates(i, j) && path_on_path(i, j)) return true;
        }
        if (r >= reach) return false;
        // Ranks below this one were tried in the walk, so the gathering can leave them out.
        from_rank = r;
    }
    // Every cover has a segment within tol of the chosen sample.
    const Point& pt = probe[best];
    // A new id makes all earlier entries of seen_ stale at once, without clearing the array for
    // every path.
    ++search_id_;
    std::vector<std::size_t> ranks;
    index_->any_near_in(pt, 0, static_cast<std::uint32_t>(segs_.size()), [&](std::uint32_t k) {
        const std::size_t j = segs_[k].path_index;
        if (seen_[j] == search_id_) return false;
        // A path is noted as seen only once a segment of it proves near; a far segment must not
        // rule out the path's other segments.
        if (point2seg(pt, segs_[k].start, segs_[k].end) <= tol_) {
            seen_[j] = search_id_;
            if (rank_[j] >= from_rank && rank_[j] < reach && passes_gates(i, j))
                ranks.push_back(rank_[j]);
        }
        return false;
    });
    // Tries the longest candidates first, as the walk does; the answer does not depend on this
    // order, only the work.
    std::sort(ranks.begin(), ranks.end());
    for (std::size_t r : ranks)
        if (path_on_path(i, order_long_[r])) return true;
    return false;
}

// The remembered segment must belong to j, which is why path_on_path clears it before each new
// pair; left over from another path, it could answer yes wrongly.
bool CoverSearch::point_on(const Point& pt, std::size_t j) {
    // Only whether some segment of j lies within tol matters, so the last one that did is tried
    // first: consecutive samples mostly lie along the same segment.
    if (cache_valid_ &&
        point2seg(pt, segs_[cached_seg_].start, segs_[cached_seg_].end) <= tol_)
        return true;
    auto near = [&](std::uint32_t k) {
        if (point2seg(pt, segs_[k].start, segs_[k].end) > tol_) return false;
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

// The test runs one way only: each sample of i must lie within tol of j, while j may extend well
// beyond i.
bool CoverSearch::path_on_path(std::size_t i, std::size_t j) {
    cache_valid_ = false;
    // The probes are samples of i too; trying them first rejects most non-covers at once.
    for (const Point& p : probes_)
        if (!point_on(p, j)) return false;
    for (std::uint32_t k = seg_begin_[i]; k < seg_end_[i]; ++k) {
        const Point a = segs_[k].start, b = segs_[k].end;
        const double len = std::hypot(b.x - a.x, b.y - a.y);
        if (len < 1e-12) continue;
        const int m = samples_per_segment(len, tol_);
        for (int s = 0; s <= m; ++s)
            if (!point_on(sample_point(a, b, s, m), j)) return false;
    }
    return true;
}

}  // namespace dxfclean::cleanup
