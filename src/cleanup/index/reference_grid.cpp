/*
 * Files paths by grid cell in two sets of linked lists that share one entry array: one for the
 * cells their reference segments cross, one for the cells of their two end points. Filing a path
 * again raises its version instead of searching out its old entries, and later walks unlink
 * whatever carries an older version. Queries thus change the lists, except crowd(), which only
 * reads counts.
 */
#include "cleanup/index/reference_grid.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "common/error.hpp"

namespace dxfclean::cleanup {
namespace {

// Reference segments of a path: the first min(n - 1, 10) and the last as many.
template <class Fn>
void for_each_reference(const std::vector<Point>& pts, Fn&& fn) {
    // No segment is visited twice. With 31 points the calls cover segments 0 to 9 and 20 to 29;
    // with 16 points the second loop starts at 10 rather than 5, and with 11 or fewer it does
    // nothing.
    const std::size_t n = pts.size();
    if (n < 2) return;
    const std::size_t refs = std::min<std::size_t>(n - 1, 10);
    for (std::size_t k = 0; k < refs; ++k) fn(pts[k], pts[k + 1]);
    for (std::size_t k = std::max(refs, n - 1 - refs); k + 1 < n; ++k) fn(pts[k], pts[k + 1]);
}

}  // namespace

ReferenceGrid::ReferenceGrid(const PathList& paths, double tol) {
    // Each early return leaves enabled_ false, so add_path() and ends_near() do nothing. `none`
    // ends the lists, so path numbers stay below it as well.
    if (paths.size() >= none || !(tol > 0)) return;
    double minx = std::numeric_limits<double>::infinity(), miny = minx, maxx = -minx, maxy = -minx;
    std::vector<double> lengths;
    double total = 0;
    for (const Path& p : paths) {
        for (const Point& q : p.points) {
            if (!std::isfinite(q.x) || !std::isfinite(q.y)) return;
            minx = std::min(minx, q.x);
            miny = std::min(miny, q.y);
            maxx = std::max(maxx, q.x);
            maxy = std::max(maxy, q.y);
        }
        for_each_reference(p.points, [&](const Point& a, const Point& b) {
            lengths.push_back(std::hypot(b.x - a.x, b.y - a.y));
            total += lengths.back();
        });
    }
    if (lengths.empty() || !std::isfinite(total)) return;
    // The median keeps a few very long segments from setting the cell size. nth_element reorders
    // the lengths, of which only the number is used afterwards.
    const auto mid = lengths.begin() + static_cast<std::ptrdiff_t>(lengths.size() / 2);
    std::nth_element(lengths.begin(), mid, lengths.end());
    const double n = static_cast<double>(lengths.size()), w = maxx - minx, h = maxy - miny;
    // Cells about a segment long, never finer than the reach of a probe, never so many that the
    // grid outgrows the segments or long segments flood it.
    const double cell = std::max(
        {*mid, 4 * tol, total / (4 * n), std::sqrt(w * h / (2 * n)), std::max(w, h) / (2 * n)});
    if (!std::isfinite(cell) || !std::isfinite(w) || !std::isfinite(h)) return;
    grid_ = DenseGrid::over(minx, miny, w, h, cell);
    eps_ = 1e-9 * (std::max({std::abs(minx), std::abs(miny), std::abs(maxx), std::abs(maxy)}) +
                   cell);  // rounding of piece ends and cell borders
    // An end probe's reach (see TrimFilter) for any end segment, which is never longer than the
    // box's half perimeter; its outer point lies within 50 degenerate segments of the end point.
    end_reach_ =
        (tol + 2e-6 * (w + h)) * 1.001 +
        1e-9 * (2 * std::max({std::abs(minx), std::abs(miny), std::abs(maxx), std::abs(maxy)}) + w +
                h + tol) +
        1e-10;
    head_.assign(grid_.cells(), none);
    count_.assign(grid_.cells(), 0);
    end_head_.assign(grid_.cells(), none);
    version_.assign(paths.size(), 0);
    entries_.reserve(lengths.size() * 2);
    // Must come before the loop, since add_path() returns at once while the grid is disabled.
    enabled_ = true;
    for (std::size_t j = 0; j < paths.size(); ++j) add_path(j, paths[j].points);
}

void ReferenceGrid::piece_cells(const std::vector<Point>& pts, double margin) {
    scratch_.clear();
    // A long segment is filed piece by piece along its course, not under its whole box.
    for_each_reference(pts, [&](const Point& a, const Point& b) {
        grid_.for_each_along(a, b, std::hypot(b.x - a.x, b.y - a.y), margin,
                             [&](std::size_t c) { scratch_.push_back(c); });
    });
    // Neighbouring pieces often share cells; without repeats, one filing adds a path to a cell's
    // list, and to its count, just once.
    std::sort(scratch_.begin(), scratch_.end());
    scratch_.erase(std::unique(scratch_.begin(), scratch_.end()), scratch_.end());
}

void ReferenceGrid::add_path(std::size_t j, const std::vector<Point>& pts) {
    if (!enabled_ || pts.empty()) return;
    const auto id = static_cast<std::uint32_t>(j);
    // From here on the path's earlier entries are stale, though they still sit in their lists and
    // in count_ until a walk meets them.
    const std::uint32_t version = ++version_[j];
    auto file = [&](std::vector<std::uint32_t>& head, std::size_t c) {
        // An entry's index serves as a link, so it must stay below the end marker `none`.
        if (entries_.size() >= none) throw Error("too many entries for the reference segment grid");
        entries_.push_back({id, head[c], version});
        head[c] = static_cast<std::uint32_t>(entries_.size() - 1);
    };
    piece_cells(pts, eps_);
    for (std::size_t c : scratch_) {
        file(head_, c);
        ++count_[c];
    }
    const std::size_t first = grid_.cell_of(pts.front());
    const std::size_t last = grid_.cell_of(pts.back());
    file(end_head_, first);
    // A path whose ends share a cell, such as a closed one, is filed there once.
    if (last != first) file(end_head_, last);
}

// Widening by the largest reach of an end probe turns the search round: instead of looking around
// every end, it looks along these segments. A path with both ends in the cells found appears
// twice.
void ReferenceGrid::ends_near(const std::vector<Point>& pts, std::vector<std::size_t>& out) {
    out.clear();
    if (!enabled_) return;
    piece_cells(pts, eps_ + end_reach_);
    for (std::size_t c : scratch_)
        walk(end_head_, c, false, [&](std::uint32_t path) { out.push_back(path); });
}

// `link` points at the link that led to the current entry, be it the list head or the previous
// entry's `next`, so overwriting it unlinks a stale entry without a special case for the first. fn
// must not file paths: a growing entries_ could move and leave `link` and `e` dangling.
template <class Fn>
void ReferenceGrid::walk(std::vector<std::uint32_t>& head, std::size_t c, bool counted, Fn&& fn) {
    std::uint32_t* link = &head[c];
    while (*link != none) {
        Entry& e = entries_[*link];
        if (e.version != version_[e.path]) {
            *link = e.next;
            // Only the lists in head_ have counts, so walks over end_head_ pass false.
            if (counted) --count_[c];
            continue;
        }
        fn(e.path);
        link = &e.next;
    }
}

template <class Fn>
void ReferenceGrid::for_each_cell(const EndProbe& probe, Fn&& fn) const {
    grid_.for_each_in_box(probe.at.x - probe.reach, probe.at.y - probe.reach,
                          probe.at.x + probe.reach, probe.at.y + probe.reach, fn);
}

// An upper bound on what collect() would return for the same probes: stale entries still count,
// and a cell reached by two probes counts twice.
std::size_t ReferenceGrid::crowd(const std::vector<EndProbe>& probes) const {
    std::size_t total = 0;
    for (const EndProbe& p : probes) for_each_cell(p, [&](std::size_t c) { total += count_[c]; });
    return total;
}

// Unlinks stale entries as it goes, so a later crowd() over the same cells can give a smaller
// number.
void ReferenceGrid::collect(const std::vector<EndProbe>& probes, std::vector<std::size_t>& out) {
    out.clear();
    for (const EndProbe& p : probes)
        for_each_cell(p, [&](std::size_t c) {
            walk(head_, c, true, [&](std::uint32_t path) { out.push_back(path); });
        });
}

}  // namespace dxfclean::cleanup
