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
    const std::size_t n = pts.size();
    if (n < 2) return;
    const std::size_t refs = std::min<std::size_t>(n - 1, 10);
    for (std::size_t k = 0; k < refs; ++k) fn(pts[k], pts[k + 1]);
    for (std::size_t k = std::max(refs, n - 1 - refs); k + 1 < n; ++k) fn(pts[k], pts[k + 1]);
}

}  // namespace

ReferenceGrid::ReferenceGrid(const PathList& paths, double tol) {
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
    const auto mid = lengths.begin() + static_cast<std::ptrdiff_t>(lengths.size() / 2);
    std::nth_element(lengths.begin(), mid, lengths.end());
    const double n = static_cast<double>(lengths.size()), w = maxx - minx, h = maxy - miny;
    // Cells about a segment long, never finer than the reach of a probe, never so many that the
    // grid outgrows the segments or long segments flood it.
    cell_ = std::max(
        {*mid, 4 * tol, total / (4 * n), std::sqrt(w * h / (2 * n)), std::max(w, h) / (2 * n)});
    if (!std::isfinite(cell_) || !std::isfinite(w) || !std::isfinite(h)) return;
    nx_ = static_cast<std::size_t>(w / cell_) + 1;
    ny_ = static_cast<std::size_t>(h / cell_) + 1;
    minx_ = minx;
    miny_ = miny;
    eps_ = 1e-9 * (std::max({std::abs(minx), std::abs(miny), std::abs(maxx), std::abs(maxy)}) +
                   cell_);  // rounding of piece ends and cell borders
    // An end probe's reach (see TrimFilter) for any end segment, which is never longer than the
    // box's half perimeter; its outer point lies within 50 degenerate segments of the end point.
    end_reach_ =
        (tol + 2e-6 * (w + h)) * 1.001 +
        1e-9 * (2 * std::max({std::abs(minx), std::abs(miny), std::abs(maxx), std::abs(maxy)}) + w +
                h + tol) +
        1e-10;
    head_.assign(nx_ * ny_, none);
    count_.assign(nx_ * ny_, 0);
    end_head_.assign(nx_ * ny_, none);
    version_.assign(paths.size(), 0);
    entries_.reserve(lengths.size() * 2);
    enabled_ = true;
    for (std::size_t j = 0; j < paths.size(); ++j) add_path(j, paths[j].points);
}

std::size_t ReferenceGrid::column(double x) const {
    const double q = std::floor((x - minx_) / cell_);
    if (!(q > 0)) return 0;
    return q >= static_cast<double>(nx_ - 1) ? nx_ - 1 : static_cast<std::size_t>(q);
}

std::size_t ReferenceGrid::row(double y) const {
    const double q = std::floor((y - miny_) / cell_);
    if (!(q > 0)) return 0;
    return q >= static_cast<double>(ny_ - 1) ? ny_ - 1 : static_cast<std::size_t>(q);
}

void ReferenceGrid::piece_cells(const std::vector<Point>& pts, double margin) {
    scratch_.clear();
    // A long segment is filed piece by piece along its course, not under its whole box.
    for_each_reference(pts, [&](const Point& a, const Point& b) {
        const double len = std::hypot(b.x - a.x, b.y - a.y);
        const double pieces_d = std::ceil(len / cell_);
        const std::size_t pieces = pieces_d > 1 ? static_cast<std::size_t>(pieces_d) : 1;
        for (std::size_t k = 0; k < pieces; ++k) {
            const double t0 = double(k) / double(pieces), t1 = double(k + 1) / double(pieces);
            const Point p{a.x + (b.x - a.x) * t0, a.y + (b.y - a.y) * t0};
            const Point q =
                k + 1 == pieces ? b : Point{a.x + (b.x - a.x) * t1, a.y + (b.y - a.y) * t1};
            const std::size_t x0 = column(std::min(p.x, q.x) - margin);
            const std::size_t x1 = column(std::max(p.x, q.x) + margin);
            const std::size_t y0 = row(std::min(p.y, q.y) - margin);
            const std::size_t y1 = row(std::max(p.y, q.y) + margin);
            for (std::size_t y = y0; y <= y1; ++y)
                for (std::size_t x = x0; x <= x1; ++x) scratch_.push_back(y * nx_ + x);
        }
    });
    std::sort(scratch_.begin(), scratch_.end());
    scratch_.erase(std::unique(scratch_.begin(), scratch_.end()), scratch_.end());
}

void ReferenceGrid::add_path(std::size_t j, const std::vector<Point>& pts) {
    if (!enabled_ || pts.empty()) return;
    const auto id = static_cast<std::uint32_t>(j);
    const std::uint32_t version = ++version_[j];
    auto file = [&](std::vector<std::uint32_t>& head, std::size_t c) {
        if (entries_.size() >= none) throw Error("too many entries for the reference segment grid");
        entries_.push_back({id, head[c], version});
        head[c] = static_cast<std::uint32_t>(entries_.size() - 1);
    };
    piece_cells(pts, eps_);
    for (std::size_t c : scratch_) {
        file(head_, c);
        ++count_[c];
    }
    const std::size_t first = row(pts.front().y) * nx_ + column(pts.front().x);
    const std::size_t last = row(pts.back().y) * nx_ + column(pts.back().x);
    file(end_head_, first);
    if (last != first) file(end_head_, last);
}

void ReferenceGrid::ends_near(const std::vector<Point>& pts, std::vector<std::size_t>& out) {
    out.clear();
    if (!enabled_) return;
    piece_cells(pts, eps_ + end_reach_);
    for (std::size_t c : scratch_)
        walk(end_head_, c, false, [&](std::uint32_t path) { out.push_back(path); });
}

template <class Fn>
void ReferenceGrid::walk(std::vector<std::uint32_t>& head, std::size_t c, bool counted, Fn&& fn) {
    std::uint32_t* link = &head[c];
    while (*link != none) {
        Entry& e = entries_[*link];
        if (e.version != version_[e.path]) {
            *link = e.next;
            if (counted) --count_[c];
            continue;
        }
        fn(e.path);
        link = &e.next;
    }
}

template <class Fn>
void ReferenceGrid::for_each_cell(const EndProbe& probe, Fn&& fn) const {
    const std::size_t x0 = column(probe.at.x - probe.reach), x1 = column(probe.at.x + probe.reach);
    const std::size_t y0 = row(probe.at.y - probe.reach), y1 = row(probe.at.y + probe.reach);
    for (std::size_t y = y0; y <= y1; ++y)
        for (std::size_t x = x0; x <= x1; ++x) fn(y * nx_ + x);
}

std::size_t ReferenceGrid::crowd(const std::vector<EndProbe>& probes) const {
    std::size_t total = 0;
    for (const EndProbe& p : probes) for_each_cell(p, [&](std::size_t c) { total += count_[c]; });
    return total;
}

void ReferenceGrid::collect(const std::vector<EndProbe>& probes, std::vector<std::size_t>& out) {
    out.clear();
    for (const EndProbe& p : probes)
        for_each_cell(p, [&](std::size_t c) {
            walk(head_, c, true, [&](std::uint32_t path) { out.push_back(path); });
        });
}

}  // namespace dxfclean::cleanup
