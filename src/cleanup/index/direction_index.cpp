/*
 * Sorts path segments into equal angular buckets over half a turn, so that a query by direction
 * reads a few short lists instead of all paths. The constructor fixes the bucket count and files
 * the paths; later calls of add_path append to the same lists. Both queries gather their buckets
 * through around, and need enabled() to be true.
 */
#include "cleanup/index/direction_index.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace dxfclean::cleanup {
namespace {

constexpr double pi = 3.141592653589793;

}  // namespace

DirectionIndex::DirectionIndex(const PathList& paths, double tol) {
    if (paths.size() > std::numeric_limits<std::uint32_t>::max()) return;
    const double sine = 0.1 * tol * 1.001;
    // Written as a negation so that a NaN tol also leaves the index disabled. With tol = 1 the
    // sine is 0.1001, which gives 31 buckets.
    if (!(sine < 0.5)) return;
    // A bucket is wider than the largest admissible angle, so that two segments that may overlap
    // lie in the same or in neighbouring buckets (directions taken modulo pi).
    const std::size_t count = static_cast<std::size_t>(std::floor(pi / (std::asin(sine) + 1e-9)));
    if (count < 4) return;
    for (const Path& p : paths)
        for (const Point& q : p.points)
            if (!std::isfinite(q.x) || !std::isfinite(q.y)) return;
    width_ = pi / static_cast<double>(count);
    // This makes enabled() true, so it must come before add_path, which otherwise files nothing.
    buckets_.resize(count);
    for (std::size_t j = 0; j < paths.size(); ++j) add_path(j, paths[j].points);
}

std::size_t DirectionIndex::bucket(double dx, double dy) const {
    double angle = std::atan2(dy, dx);
    if (angle < 0) angle += pi;
    // atan2 gives exactly pi for a segment pointing along negative x; it belongs with angle 0.
    if (angle >= pi) angle -= pi;
    const double b = std::floor(angle / width_);
    if (!(b > 0)) return 0;
    // Just below pi the division can round up to the bucket count, hence the clamp.
    return std::min(static_cast<std::size_t>(b), buckets_.size() - 1);
}

void DirectionIndex::add_path(std::size_t j, const std::vector<Point>& pts) {
    if (!enabled() || pts.size() < 2) return;
    const std::size_t n = pts.size();
    const std::size_t refs = std::min<std::size_t>(n - 1, 10);
    const auto id = static_cast<std::uint32_t>(j);
    auto file = [&](std::size_t k) {
        const double dx = pts[k + 1].x - pts[k].x, dy = pts[k + 1].y - pts[k].y;
        if (dx * dx + dy * dy == 0.0) return;  // covers nothing
        auto& list = buckets_[bucket(dx, dy)];
        if (list.empty() || list.back() != id) list.push_back(id);
    };
    for (std::size_t k = 0; k < refs; ++k) file(k);
    // Starting no earlier than refs keeps the two ranges apart: 15 points have 14 segments, filed
    // as 0 to 9 and 10 to 13.
    for (std::size_t k = std::max(refs, n - 1 - refs); k + 1 < n; ++k) file(k);
}

// Each direction adds up to three buckets, so found has room for two directions at most.
std::size_t DirectionIndex::around(const std::vector<Point>& directions,
                                   std::size_t found[6]) const {
    std::size_t count = 0;
    const std::size_t nb = buckets_.size();
    for (const Point& d : directions) {
        const std::size_t b = bucket(d.x, d.y);
        // The modulo joins the last bucket to the first, since directions just below pi and just
        // above 0 are nearly parallel.
        for (std::size_t c : {(b + nb - 1) % nb, b, (b + 1) % nb})
            if (std::find(found, found + count, c) == found + count) found[count++] = c;
    }
    return count;
}

std::size_t DirectionIndex::crowd(const std::vector<Point>& directions) const {
    std::size_t found[6];
    const std::size_t count = around(directions, found);
    std::size_t total = 0;
    for (std::size_t k = 0; k < count; ++k) total += buckets_[found[k]].size();
    return total;
}

void DirectionIndex::collect(const std::vector<Point>& directions,
                             std::vector<std::size_t>& out) const {
    out.clear();
    std::size_t found[6];
    const std::size_t count = around(directions, found);
    for (std::size_t k = 0; k < count; ++k)
        out.insert(out.end(), buckets_[found[k]].begin(), buckets_[found[k]].end());
}

}  // namespace dxfclean::cleanup
