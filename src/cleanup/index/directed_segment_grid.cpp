#include "cleanup/index/directed_segment_grid.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "cleanup/index/median.hpp"
#include "cleanup/index/rounding_margin.hpp"
#include "common/error.hpp"
#include "model/bbox.hpp"

namespace dxfclean::cleanup {
namespace {

constexpr double pi = 3.141592653589793;

double squared_distance_to_segment(const Point& p, const Point& a, const Point& b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    const double ex = a.x + dx * t - p.x, ey = a.y + dy * t - p.y;
    return ex * ex + ey * ey;
}

}  // namespace

DirectedSegmentGrid::DirectedSegmentGrid(const PathList& paths, double tol)
    : DirectedSegmentGrid(paths, tol, nullptr) {}

DirectedSegmentGrid::DirectedSegmentGrid(const PathList& paths, double tol,
                                         const std::vector<char>* filed)
    : filed_(filed) {
    if (!(tol > 0) || !std::isfinite(tol) ||
        paths.size() >= std::numeric_limits<std::uint32_t>::max())
        return;
    const double inf = std::numeric_limits<double>::infinity();
    Extents box{inf, inf, -inf, -inf};
    std::vector<double> lengths;
    double total = 0;
    for (std::size_t j = 0; j < paths.size(); ++j) {
        if (!is_filed(j)) continue;
        const auto& pts = paths[j].points;
        for (const Point& q : pts) {
            if (!std::isfinite(q.x) || !std::isfinite(q.y)) return;
            grow(box, q);
        }
        for (std::size_t k = 0; k + 1 < pts.size(); ++k) {
            const double len = std::hypot(pts[k + 1].x - pts[k].x, pts[k + 1].y - pts[k].y);
            if (len > 0) lengths.push_back(len), total += len;
        }
    }
    const double w = box.maxx - box.minx, h = box.maxy - box.miny;
    if (lengths.empty() || !std::isfinite(w) || !std::isfinite(h) || !std::isfinite(total) ||
        std::max(w, h) > 1e30) {
        // Nothing to file, or extents too wide for the grid's cell arithmetic: the trimming then
        // works without the grid.
        return;
    }
    const double median = upper_median(lengths);
    const double count = static_cast<double>(lengths.size());
    const double magnitude = dxfclean::magnitude(box);
    // About a segment long, never finer than the reach, never so fine that the row table outgrows
    // the segments, nor that long segments flood it: a segment is filed piece by piece along its
    // course, so the pieces of all segments stay within 16 per segment. Nor finer than the
    // rounding margin of its pieces: far from the origin that margin can outgrow a drawing's
    // segments, and a piece widened by it would fill a square of cells many cells wide.
    frame_ = DenseGrid::over(box.minx, box.miny, w, h,
                             std::max({median, 4 * tol, std::max(w, h) / (4 * count + 16),
                                       total / (16 * count), 8 * margin::positions(magnitude)}));
    // Rounding of piece ends and cell borders, and of the points where trimming cuts a segment.
    eps_ = margin::positions(magnitude + frame_.cell);
    magnitude_ = magnitude;
    // Direction buckets at least as wide as the largest angle a covering segment may make with
    // the end segment (a sine of 0.1 tol, widened past the difference of sine and angle). A
    // piece cut from a segment (always longer than tol) may turn away from it by the rounding of
    // the cut point, which the turn absorbs.
    const double sine = margin::widened(0.1 * tol, 1e-3);
    const double turn = margin::point(magnitude) / tol + margin::angle;
    // The quick sine test of a stored segment may be off by the turn of a piece cut from it.
    max_sine_ = sine + turn;
    max_sine2_ = margin::widened(max_sine_ * max_sine_, 1e-9);
    if (sine < 0.5) {
        const double buckets = std::floor(pi / (std::asin(sine) + turn));
        if (buckets >= 4) buckets_ = static_cast<std::uint32_t>(std::min(buckets, 1048575.0));
    }
    bucket_width_ = pi / static_cast<double>(buckets_);
    build(paths);
    filed_ = nullptr;
    enabled_ = true;
}

std::uint32_t DirectedSegmentGrid::bucket(double dx, double dy) const {
    if (buckets_ == 1) return 0;
    double angle = std::atan2(dy, dx);
    if (angle < 0) angle += pi;
    if (angle >= pi) angle -= pi;
    const double b = std::floor(angle / bucket_width_);
    if (!(b > 0)) return 0;
    return std::min(static_cast<std::uint32_t>(b), buckets_ - 1);
}

template <class Fn>
void DirectedSegmentGrid::for_each_cell(const Point& a, const Point& b, Fn&& fn) {
    // Most segments are one piece, whose cells come each once, straight to fn; the cells of
    // longer ones are gathered as row and column side by side, then sorted to drop the repeats.
    const double len = std::hypot(b.x - a.x, b.y - a.y);
    if (!(len > frame_.cell)) {
        frame_.for_each_along_at(a, b, len, eps_, fn);
        return;
    }
    scratch_.clear();
    frame_.for_each_along_at(a, b, len, eps_, [&](std::size_t r, std::size_t c) {
        scratch_.push_back(static_cast<std::uint64_t>(r) << 32 | c);
    });
    std::sort(scratch_.begin(), scratch_.end());
    scratch_.erase(std::unique(scratch_.begin(), scratch_.end()), scratch_.end());
    for (std::uint64_t rc : scratch_) fn(rc >> 32, rc & 0xFFFFFFFFu);
}

void DirectedSegmentGrid::build(const PathList& paths) {
    // Two passes over the segments, counting and then placing the entries row by row, so that the
    // entries are written once, straight into their rows.
    std::vector<std::uint32_t> buckets;
    row_begin_.assign(frame_.ny + 1, 0);
    std::size_t total = 0;
    for (std::size_t j = 0; j < paths.size(); ++j) {
        if (!is_filed(j)) continue;
        const auto& pts = paths[j].points;
        for (std::size_t k = 0; k + 1 < pts.size(); ++k) {
            const double dx = pts[k + 1].x - pts[k].x, dy = pts[k + 1].y - pts[k].y;
            if (dx * dx + dy * dy == 0.0) continue;  // covers nothing
            buckets.push_back(bucket(dx, dy));
            for_each_cell(pts[k], pts[k + 1], [&](std::size_t r, std::size_t) {
                ++row_begin_[r + 1];
                ++total;
            });
        }
    }
    if (total >= std::numeric_limits<std::uint32_t>::max())
        throw Error("too many entries for the end trimming's segment grid");
    for (std::size_t r = 1; r < row_begin_.size(); ++r) row_begin_[r] += row_begin_[r - 1];
    std::vector<std::uint32_t> fill(row_begin_.begin(), row_begin_.end() - 1);
    entries_.resize(total);
    std::vector<std::uint64_t> keys(total);
    std::size_t s = 0;
    for (std::size_t j = 0; j < paths.size(); ++j) {
        if (!is_filed(j)) continue;
        const auto& pts = paths[j].points;
        for (std::size_t k = 0; k + 1 < pts.size(); ++k) {
            const Point& a = pts[k];
            const Point& b = pts[k + 1];
            if ((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y) == 0.0) continue;
            const std::uint32_t direction = buckets[s++];
            const Entry entry{a, b, static_cast<std::uint32_t>(j)};
            for_each_cell(a, b, [&](std::size_t r, std::size_t c) {
                keys[fill[r]] = key(c, direction);
                entries_[fill[r]++] = entry;
            });
        }
    }
    // Each row sorted by cell, through a permutation of the row alone, which stays in the cache;
    // then the cells of each row, in order.
    std::vector<std::uint32_t> order;
    std::vector<Entry> sorted;
    row_cells_.assign(row_begin_.size(), 0);
    for (std::size_t r = 0; r + 1 < row_begin_.size(); ++r) {
        const std::uint32_t first = row_begin_[r], last = row_begin_[r + 1];
        order.resize(last - first);
        for (std::uint32_t k = 0; k < order.size(); ++k) order[k] = first + k;
        std::sort(order.begin(), order.end(),
                  [&](std::uint32_t p, std::uint32_t q) { return keys[p] < keys[q]; });
        sorted.clear();
        for (std::uint32_t k : order) sorted.push_back(entries_[k]);
        std::copy(sorted.begin(), sorted.end(), entries_.begin() + first);
        for (std::uint32_t k = 0; k < order.size(); ++k)
            if (k == 0 || keys[order[k]] != cell_key_.back()) {
                cell_key_.push_back(keys[order[k]]);
                cell_begin_.push_back(first + k);
            }
        row_cells_[r + 1] = static_cast<std::uint32_t>(cell_key_.size());
    }
    cell_begin_.push_back(static_cast<std::uint32_t>(total));
    row_begin_.clear();
    row_begin_.shrink_to_fit();
}

bool DirectedSegmentGrid::may_cover(const Entry& e, const Probe& probe) const {
    // A covering segment passes within the reach of the end's outer point, runs within the
    // admissible sine of its direction, and covers a stretch of positive length that reaches the
    // outer point (parameters along the end segment: the outer point is at 1). A piece cut from
    // the segment can only do so where the segment itself does, up to rounding.
    if (squared_distance_to_segment(probe.at, e.a, e.b) > probe.reach2) return false;
    const double vx = e.b.x - e.a.x, vy = e.b.y - e.a.y;
    const double cross = probe.direction.x * vy - probe.direction.y * vx;
    if (cross * cross > max_sine2_ * (vx * vx + vy * vy) * probe.length2) return false;
    auto along = [&](const Point& q) {  // parameter minus 1
        return ((q.x - probe.at.x) * probe.direction.x + (q.y - probe.at.y) * probe.direction.y) /
               probe.length2;
    };
    const double s1 = along(e.a), s2 = along(e.b);
    return !(std::max(s1, s2) < -1e-6 - probe.along) && !(std::min(s1, s2) > -1e-9 + probe.along);
}

std::uint64_t DirectedSegmentGrid::place(const Point& p) const {
    return frame_.cell_of(p);
}

void DirectedSegmentGrid::near(const Point& at, const Point& direction, double reach,
                               std::vector<std::size_t>& out) const {
    if (!enabled_) return;
    // The buckets next to the direction's own, the last neighbouring the first.
    const std::uint32_t b = bucket(direction.x, direction.y);
    auto admissible = [&](std::uint32_t k) {
        const std::uint32_t d = k > b ? k - b : b - k;
        return buckets_ == 1 || d <= 1 || d + 1 == buckets_;
    };
    const double length2 = direction.x * direction.x + direction.y * direction.y;
    const double r = reach + margin::positions(magnitude_);
    const Probe probe{at, direction, length2, r * r,
                      margin::point(magnitude_) / std::sqrt(length2) + 1e-12};
    const std::size_t c0 = frame_.column(at.x - reach - eps_),
                      c1 = frame_.column(at.x + reach + eps_);
    const std::size_t r0 = frame_.row(at.y - reach - eps_), r1 = frame_.row(at.y + reach + eps_);
    // One search per row, for the first cell of column c0: the cells of the two or three columns
    // up to c1 follow it in order, a cell per occupied bucket of each column.
    const std::uint64_t first_key = key(c0, 0), last_key = key(c1, buckets_ - 1);
    for (std::size_t row = r0; row <= r1; ++row) {
        const auto row_last = cell_key_.begin() + row_cells_[row + 1];
        for (auto cell = std::lower_bound(cell_key_.begin() + row_cells_[row], row_last, first_key);
             cell != row_last && *cell <= last_key; ++cell) {
            if (!admissible(static_cast<std::uint32_t>(*cell & bucket_mask))) continue;
            const std::size_t c = static_cast<std::size_t>(cell - cell_key_.begin());
            for (std::uint32_t i = cell_begin_[c]; i < cell_begin_[c + 1]; ++i)
                if (may_cover(entries_[i], probe)) out.push_back(entries_[i].path);
        }
    }
}

}  // namespace dxfclean::cleanup
