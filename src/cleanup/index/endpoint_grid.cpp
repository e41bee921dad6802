#include "cleanup/index/endpoint_grid.hpp"

#include <algorithm>
#include <cmath>

#include "cleanup/index/rounding_margin.hpp"
#include "model/grid.hpp"

namespace dxfclean::cleanup::detail {

EndpointGrid::EndpointGrid(std::vector<const std::vector<Point>*> open, double tol)
    : tol_(tol),
      cell_size_(std::max(tol * 2, 0.5)),
      taken_by_(open.size(), free_mark),
      visited_(open.size(), 0) {
    // The paths' points lie all over the heap: the ends of a path a little ahead are requested
    // while this one's are read, or a large drawing waits for memory at every path.
    constexpr std::size_t ahead = 16;
    ends_.reserve(open.size());
    for (std::size_t j = 0; j < open.size(); ++j) {
        if (j + ahead < open.size() && !open[j + ahead]->empty()) {
            __builtin_prefetch(open[j + ahead]->data());
            __builtin_prefetch(&open[j + ahead]->back());
        }
        const auto* p = open[j];
        if (has_end_cells(*p))
            ends_.push_back({p->front(), (*p)[1], p->end()[-2], p->back(), true, true});
        else if (!p->empty())
            ends_.push_back({p->front(), p->front(), p->front(), p->front(), true, false});
        else
            ends_.push_back({Point{}, Point{}, Point{}, Point{}, false, false});
    }
    // Paths never leave the grid, so its cells are known from the start, and each path is
    // filed as its cell is made. Paths come in ascending order, as a cell keeps them.
    std::vector<CellKey> keys;
    std::vector<std::uint32_t> filed;
    keys.reserve(ends_.size() * 2);
    filed.reserve(ends_.size() * 2);
    for (std::size_t j = 0; j < ends_.size(); ++j)
        if (ends_[j].filed)
            end_cells(ends_[j].first, ends_[j].last, cell_size_).for_each([&](const CellKey& k) {
                keys.push_back(k);
                filed.push_back(static_cast<std::uint32_t>(j));
            });
    cells_.build(keys, CellEnds{},
                 [&](std::size_t n, CellEnds& cell) { append_to(cell, filed[n]); });
}

// Paths are filed in ascending order and a path once per cell, so a cell only grows at its end.
void EndpointGrid::append_to(CellEnds& s, std::uint32_t id) {
    if (s.n < 3) {
        s.items[s.n++] = id;
        return;
    }
    if (s.n == 3) {
        large_.push_back({s.items[0], s.items[1], s.items[2]});
        s.items[0] = static_cast<std::uint32_t>(large_.size() - 1);
    }
    large_[s.items[0]].push_back(id);
    ++s.n;
}

template <class Fn>
void EndpointGrid::for_each_in(const CellEnds& s, Fn&& fn) const {
    if (s.n > 3) {
        for (std::uint32_t j : large_[s.items[0]]) fn(j);
        return;
    }
    for (std::uint32_t k = 0; k < s.n; ++k) fn(s.items[k]);
}

Nearest EndpointGrid::find_nearest(const Point& target, const std::optional<Point>& chain_dir,
                                   std::size_t chain) {
    if (++stamp_ == 0) {
        std::fill(visited_.begin(), visited_.end(), 0);
        stamp_ = 1;
    }
    found_.clear();
    chains_met_.clear();
    taken_met_.clear();
    auto near = [&](const Point& p, double& d) {
        const double dx = target.x - p.x, dy = target.y - p.y;
        // hypot is at least the larger leg: far ends skip the exact distance.
        if (std::abs(dx) > tol_ || std::abs(dy) > tol_) return false;
        d = std::hypot(dx, dy);
        return d <= tol_;
    };
    // Ends within tol lie in the cells that the box target +- tol touches, at most two of the
    // three in each direction since a cell is at least 2 tol wide; the others are passed over.
    // A path is still placed where the walk over all nine would have met it first: at the
    // first of the cells its ends are filed under, then by index.
    const CellKey centre = cell_key(target, cell_size_);
    const double m = margin::positions(std::abs(target.x) + std::abs(target.y) + tol_);
    const bool left =
        std::floor((target.x - tol_ - m) / cell_size_) < static_cast<double>(centre.ix);
    const bool right =
        std::floor((target.x + tol_ + m) / cell_size_) > static_cast<double>(centre.ix);
    const bool below =
        std::floor((target.y - tol_ - m) / cell_size_) < static_cast<double>(centre.iy);
    const bool above =
        std::floor((target.y + tol_ + m) / cell_size_) > static_cast<double>(centre.iy);
    for_each_neighbour(centre, [&](const CellKey& key) {
        if ((key.ix < centre.ix && !left) || (key.ix > centre.ix && !right) ||
            (key.iy < centre.iy && !below) || (key.iy > centre.iy && !above))
            return;
        const CellEnds* s = cells_.find(key);
        if (!s) return;
        for_each_in(*s, [&](std::uint32_t j) {
            if (visited_[j] == stamp_) return;
            visited_[j] = stamp_;
            const Ends& e = ends_[j];
            if (!e.filed) return;
            double d;
            const std::uint32_t taker = taken_by_[j];
            if (taker != free_mark) {
                if (taker != set_aside_mark && taker != chain) taken_met_.push_back(j);
                return;
            }
            if (!e.findable) return;
            if (near(e.first, d)) found_.push_back({j, false, d});
            if (near(e.last, d)) found_.push_back({j, true, d});
        });
    });
    if (found_.empty()) {
        double d;
        for (std::uint32_t j : taken_met_) {
            const Ends& e = ends_[j];
            if (near(e.first, d) || near(e.last, d)) chains_met_.push_back(taken_by_[j]);
        }
        return {};
    }
    if (found_.size() == 1) return {found_[0].index, found_[0].reversed};
    for (Candidate& c : found_) {
        const Ends& e = ends_[c.index];
        c.met = std::min(neighbour_rank(centre, cell_key(e.first, cell_size_)),
                         neighbour_rank(centre, cell_key(e.last, cell_size_)));
    }
    std::stable_sort(found_.begin(), found_.end(), [](const Candidate& a, const Candidate& b) {
        return a.met < b.met || (a.met == b.met && a.index < b.index);
    });
    double min_dist = found_[0].dist;
    for (const Candidate& c : found_) min_dist = std::min(min_dist, c.dist);
    const double limit = min_dist + tol_ * 0.1;
    std::erase_if(found_, [&](const Candidate& c) { return !(c.dist <= limit); });
    const double dir_len = chain_dir ? std::hypot(chain_dir->x, chain_dir->y) : 0.0;
    if (!chain_dir || found_.size() == 1 || dir_len < 1e-12) {
        // The first of the nearest, in the order found.
        const Candidate* best = &found_[0];
        for (const Candidate& c : found_)
            if (c.dist < best->dist) best = &c;
        return {best->index, best->reversed};
    }
    const double ndx = chain_dir->x / dir_len, ndy = chain_dir->y / dir_len;
    const Candidate* best = &found_[0];
    double best_score = -2.0;
    for (const Candidate& c : found_) {
        const Ends& e = ends_[c.index];
        // A reversed candidate is scored by its chord from the near (last) end to the far end.
        const Point d = c.reversed ? Point{e.first.x - e.last.x, e.first.y - e.last.y}
                                   : Point{e.second.x - e.first.x, e.second.y - e.first.y};
        const double len = std::hypot(d.x, d.y);
        const double score = len < 1e-12 ? -1.0 : (ndx * d.x + ndy * d.y) / len;
        if (score > best_score) {
            best_score = score;
            best = &c;
        }
    }
    return {best->index, best->reversed};
}

}  // namespace dxfclean::cleanup::detail
