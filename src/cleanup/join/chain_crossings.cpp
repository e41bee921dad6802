#include "cleanup/join/chain_crossings.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "cleanup/index/rounding_margin.hpp"
#include "model/bbox.hpp"
#include "model/grid.hpp"

namespace dxfclean::cleanup::detail {
namespace {

// Pairs whose directions differ by less than this (as a sine) are searched by line; above it a
// computed crossing lies within a tiny multiple of the segment lengths of both segments.
constexpr double parallel_sine = 1e-6;
constexpr int max_levels = 80;
// Lines with more segments than this keep them ordered along the line.
constexpr std::uint32_t ordered_line_from = 32;
constexpr std::uint32_t no_node = 0xFFFFFFFF;

bool finite(const Point& a, const Point& b) {
    return std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(b.x) && std::isfinite(b.y);
}

double line_angle(const Point& a, const Point& b) {
    double th = std::atan2(b.y - a.y, b.x - a.x);
    if (th < 0) th += std::numbers::pi;
    if (th >= std::numbers::pi) th -= std::numbers::pi;
    return th;
}

}  // namespace

CrossingScale crossing_scale(const PathList& paths, const std::vector<std::size_t>& members) {
    Extents box{INFINITY, INFINITY, -INFINITY, -INFINITY};
    double mag = 0;
    for (std::size_t m : members)
        for (const Point& p : paths[m].points) {
            grow(box, p);
            mag = std::max({mag, std::abs(p.x), std::abs(p.y)});
        }
    if (!(box.minx <= box.maxx)) return {};
    return {std::hypot(box.maxx - box.minx, box.maxy - box.miny), mag, {box.minx, box.miny}};
}

// Keys are cell_index of the distance from the box's low corner: it stays within the diameter
// (plus reaches of a tiny fraction of it), and cells are at least diameter * 2^-40 (by place) or
// 4e-6 diameter (by line) wide, so every key lies far inside the range cell_index accepts.
std::int64_t ChainCrossings::key_x(double x, double cell) const {
    return cell_index(x - scale_.origin.x, cell);
}
std::int64_t ChainCrossings::key_y(double y, double cell) const {
    return cell_index(y - scale_.origin.y, cell);
}

// Offset across a direction bucket's frame (angle with cosine c and sine sn).
double ChainCrossings::offset(const Point& p, double c, double sn) const {
    return -(p.x - scale_.origin.x) * sn + (p.y - scale_.origin.y) * c;
}

ChainCrossings::ChainCrossings(const CrossingScale& scale)
    : scale_(scale),
      placeable_(std::isfinite(scale.diameter) && std::isfinite(scale.origin.x) &&
                 std::isfinite(scale.origin.y)),
      level_items_(max_levels) {
    const double size = std::isfinite(scale.diameter) && scale.diameter > 0 ? scale.diameter : 1.0;
    base_cell_ = std::ldexp(size, -40);
    // Offset cells hold every nearly parallel pair's lines within one cell of each other.
    line_cell_ = 4e-6 * size + margin::point(std::isfinite(scale.magnitude) ? scale.magnitude : 0);
    buckets_ = static_cast<std::int64_t>(std::floor(std::numbers::pi / (2 * parallel_sine)));
    bucket_width_ = std::numbers::pi / static_cast<double>(buckets_);
}

std::uint32_t ChainCrossings::push_node(std::uint32_t item, std::uint32_t next) {
    nodes_.push_back({item, next});
    return static_cast<std::uint32_t>(nodes_.size() - 1);
}

void ChainCrossings::insert(const Point& a, const Point& b, long tag) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    if (dx == 0 && dy == 0) return;  // never crosses anything
    const auto id = static_cast<std::uint32_t>(items_.size());
    items_.push_back({a, b, tag, 0.0});
    seen_.push_back(0);
    if (!placeable_ || !finite(a, b)) {
        unplaced_.push_back(id);
        return;
    }
    // By place: at the level where the box spans at most 2 x 2 cells.
    const Box box = box_of(a, b);
    const double extent = std::max(box.maxx - box.minx, box.maxy - box.miny);
    int level = 0;
    if (extent > base_cell_) std::frexp(extent / base_cell_, &level);
    const double cell = std::ldexp(base_cell_, level);
    if (level >= max_levels) {
        unplaced_.push_back(id);
        return;
    }
    const std::int64_t x0 = key_x(box.minx, cell), x1 = key_x(box.maxx, cell);
    const std::int64_t y0 = key_y(box.miny, cell), y1 = key_y(box.maxy, cell);
    // By line: direction bucket and offset across it, in the bucket's frame.
    const auto bucket =
        std::min(buckets_ - 1, static_cast<std::int64_t>(line_angle(a, b) / bucket_width_));
    const double phi = static_cast<double>(bucket) * bucket_width_;
    const double c = std::cos(phi), sn = std::sin(phi);
    const std::int64_t off = cell_index(offset(a, c, sn), line_cell_);
    longest_ = std::max(longest_, std::hypot(dx, dy));
    if (level_items_[level].empty())
        levels_in_use_.insert(std::upper_bound(levels_in_use_.begin(), levels_in_use_.end(), level),
                              level);
    level_items_[level].push_back(id);
    for (std::int64_t cx = x0; cx <= x1; ++cx)
        for (std::int64_t cy = y0; cy <= y1; ++cy) {
            // The new node goes in front of the cell's list.
            const std::uint32_t node = push_node(id, no_node);
            std::uint32_t& head = by_place_.get_or_add({level, cx, cy}, node);
            if (head != node) nodes_[node].next = head, head = node;
        }
    const double along_a = a.x * c + a.y * sn, along_b = b.x * c + b.y * sn;
    items_[id].along = std::min(along_a, along_b);
    const auto fresh = static_cast<std::uint32_t>(lines_.size());
    const std::uint32_t index = by_line_.get_or_add({bucket, off, 0}, fresh);
    if (index == fresh) lines_.emplace_back();
    Line& line = lines_[index];
    line.longest = std::max(line.longest, std::abs(along_b - along_a));
    add_to_line(line, id);
}

void ChainCrossings::add_to_line(Line& line, std::uint32_t id) {
    ++line.count;
    const double at = items_[id].along;
    if (!line.ordered) {
        line.head = push_node(id, line.head);
        if (line.count <= ordered_line_from) return;
        for (std::uint32_t n = line.head; n != no_node; n = nodes_[n].next)
            line.sorted.emplace_back(items_[nodes_[n].item].along, nodes_[n].item);
        std::sort(line.sorted.begin(), line.sorted.end());
        line.ordered = true;
        return;
    }
    if (at >= line.sorted.back().first) {
        line.sorted.emplace_back(at, id);
        return;
    }
    line.late.emplace_back(at, id);
    if (line.late.size() <= 64 + line.sorted.size() / 8) return;
    std::sort(line.late.begin(), line.late.end());
    const auto mid = static_cast<std::ptrdiff_t>(line.sorted.size());
    line.sorted.insert(line.sorted.end(), line.late.begin(), line.late.end());
    std::inplace_merge(line.sorted.begin(), line.sorted.begin() + mid, line.sorted.end());
    line.late.clear();
}

void ChainCrossings::catch_up(const Chain& chain) {
    const std::size_t n = chain.size();
    if (n < 2) return;
    const long first = chain.tag_of(0), last = chain.tag_of(n - 2);
    const std::size_t shift = chain.prepended();
    auto add = [&](long tag) {
        const auto pos = static_cast<std::size_t>(tag + static_cast<long>(shift));
        insert(chain[pos], chain[pos + 1], tag);
    };
    if (!started_) {
        lo_tag_ = hi_tag_ = first;
        started_ = true;
    }
    for (long t = lo_tag_ - 1; t >= first; --t) add(t);
    for (long t = hi_tag_; t <= last; ++t) add(t);
    lo_tag_ = std::min(lo_tag_, first);
    hi_tag_ = std::max(hi_tag_, last + 1);
}

template <class Fn>
void ChainCrossings::for_each_candidate(const Point& s0, const Point& s1, const Box& added,
                                        Fn&& fn) const {
    if (!placeable_ || !finite(s0, s1)) {
        for (std::size_t id = 0; id < items_.size(); ++id) fn(static_cast<std::uint32_t>(id));
        return;
    }
    for (std::uint32_t id : unplaced_) fn(id);
    for_each_near_place(s0, s1, fn);
    for_each_on_line(s0, s1, added, fn);
}

// Segments around the new one: every computed crossing of a pair meeting at a clear angle lies
// within a tiny multiple of their lengths of both. The crossing test reads the segments' own
// coordinates, whose differences are exact for segments this close, and never a computed point:
// no margin for the magnitude of the coordinates.
template <class Fn>
void ChainCrossings::for_each_near_place(const Point& s0, const Point& s1, Fn&& fn) const {
    const double reach = margin::crossing(std::hypot(s1.x - s0.x, s1.y - s0.y) + longest_, 0);
    const Box box = box_of(s0, s1);
    for (int level : levels_in_use_) {
        const auto& members = level_items_[level];
        const double cell = std::ldexp(base_cell_, level);
        const std::int64_t x0 = key_x(box.minx - reach, cell), x1 = key_x(box.maxx + reach, cell);
        const std::int64_t y0 = key_y(box.miny - reach, cell), y1 = key_y(box.maxy + reach, cell);
        if ((static_cast<double>(x1 - x0) + 1) * (static_cast<double>(y1 - y0) + 1) >
            static_cast<double>(members.size())) {
            for (std::uint32_t id : members) fn(id);
            continue;
        }
        for (std::int64_t cx = x0; cx <= x1; ++cx)
            for (std::int64_t cy = y0; cy <= y1; ++cy)
                if (const std::uint32_t* head = by_place_.find({level, cx, cy}))
                    for (std::uint32_t n = *head; n != no_node; n = nodes_[n].next)
                        fn(nodes_[n].item);
    }
}

// Nearly parallel segments: the same or the neighbouring direction bucket, offsets within one
// cell, and only segments whose extent along the line meets that of the added part's box (the
// box test drops every other one).
template <class Fn>
void ChainCrossings::for_each_on_line(const Point& s0, const Point& s1, const Box& added,
                                      Fn&& fn) const {
    const double th = line_angle(s0, s1);
    const auto bucket = std::min(buckets_ - 1, static_cast<std::int64_t>(th / bucket_width_));
    // The angle of the flattest pair: a sine of parallel_sine, past the difference of sine and
    // angle and the rounding of both angles.
    const double max_turn = margin::widened(parallel_sine, 0.01) + margin::angle;
    const double below = th - static_cast<double>(bucket) * bucket_width_;
    const double above = static_cast<double>(bucket + 1) * bucket_width_ - th;
    // Along-line positions are turned coordinates; an absolute floor for drawings at the origin.
    const double slack = margin::point(scale_.magnitude) + 4e-9;
    for (std::int64_t db = -1; db <= 1; ++db) {
        if ((db < 0 && below > max_turn) || (db > 0 && above > max_turn)) continue;
        const std::int64_t b = (bucket + db + buckets_) % buckets_;
        const double phi = static_cast<double>(b) * bucket_width_;
        const double c = std::cos(phi), sn = std::sin(phi);
        const double at = offset(s0, c, sn);
        const std::int64_t off0 = cell_index(at - line_cell_, line_cell_);
        const std::int64_t off1 = cell_index(at + line_cell_, line_cell_);
        double lo = INFINITY, hi = -INFINITY;
        for (double x : {added.minx, added.maxx})
            for (double y : {added.miny, added.maxy}) {
                lo = std::min(lo, x * c + y * sn);
                hi = std::max(hi, x * c + y * sn);
            }
        for (std::int64_t o = off0; o <= off1; ++o) {
            if (const std::uint32_t* index = by_line_.find({b, o, 0}))
                for_each_along(lines_[*index], lo - slack, hi + slack, fn);
        }
    }
}

// The segments of a line that start within [lo - longest, hi]: those whose extent along the
// line can meet [lo, hi]. A segment's box reaches past its own extent along the line only by a
// square of the bucket width times its length.
template <class Fn>
void ChainCrossings::for_each_along(const Line& line, double lo, double hi, Fn&& fn) const {
    const double from = lo - 1e-9 * line.longest - line.longest, to = hi + 1e-9 * line.longest;
    if (!line.ordered) {
        for (std::uint32_t n = line.head; n != no_node; n = nodes_[n].next) {
            const double at = items_[nodes_[n].item].along;
            if (at >= from && at <= to) fn(nodes_[n].item);
        }
        return;
    }
    auto e =
        std::lower_bound(line.sorted.begin(), line.sorted.end(), std::pair{from, std::uint32_t{0}});
    for (; e != line.sorted.end() && e->first <= to; ++e) fn(e->second);
    for (const auto& [at, item] : line.late)
        if (at >= from && at <= to) fn(item);
}

bool ChainCrossings::exceed(const Chain& chain, std::size_t begin, std::size_t end,
                            const AddedPart& add, int max_cross) {
    if (begin >= end) return false;
    catch_up(chain);
    const long tag_begin = chain.tag_of(begin), tag_end = chain.tag_of(end);
    const Box nb = add.box();
    int count = 0;
    for (std::size_t k = 0; k < add.n; ++k) {
        // Plain variables rather than a structured binding: the lambda below captures them.
        const auto segment = add.segment(k);
        const Point s0 = segment.first, s1 = segment.second;
        if (s0 == s1) continue;
        if (++stamp_ == 0) {
            std::fill(seen_.begin(), seen_.end(), 0);
            stamp_ = 1;
        }
        bool over = false;
        auto test = [&](std::uint32_t id) {
            if (over || seen_[id] == stamp_) return;
            seen_[id] = stamp_;
            const Item& c = items_[id];
            if (c.tag < tag_begin || c.tag >= tag_end) return;
            if (boxes_apart(box_of(c.a, c.b), nb)) return;
            if (seg_intersect(c.a, c.b, s0, s1) && ++count > max_cross) over = true;
        };
        for_each_candidate(s0, s1, nb, test);
        if (over) return true;
    }
    return false;
}

}  // namespace dxfclean::cleanup::detail
