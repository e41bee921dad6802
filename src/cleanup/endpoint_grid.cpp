/*
 * Finds, for a target point, the open path whose start or end lies nearest within tol, and says
 * whether that path must be reversed to continue from there. Both ends of each path are filed in a
 * hash grid, and a query looks only at the cells around the target. Near ties are settled by how
 * well a path continues the chain's direction. The grid refers to the paths without copying them,
 * so a path whose ends change has to be removed before and added again after.
 */
#include "cleanup/endpoint_grid.hpp"

#include <algorithm>
#include <cmath>

#include "model/grid.hpp"

namespace dxfclean::cleanup::detail {

// The cell is at least twice tol, so an end within tol of a target lies in the target's cell or
// one next to it. Tol 0.1 gives 0.5, tol 1 gives 2.
EndpointGrid::EndpointGrid(std::vector<const std::vector<Point>*> open, double tol)
    : open_(std::move(open)),
      tol_(tol),
      cell_size_(std::max(tol * 2, 0.5)),
      visited_(open_.size(), 0) {
    for (std::size_t j = 0; j < open_.size(); ++j) add(j);
}

std::vector<std::uint32_t>* EndpointGrid::cell(const CellKey& key, bool create) {
    if (create) return &cells_[key];
    auto it = cells_.find(key);
    return it == cells_.end() ? nullptr : &it->second;
}

// Keeps each cell sorted and free of repeats, so a path with both ends in one cell appears there
// once.
void EndpointGrid::add(std::size_t j) {
    const auto& p = *open_[j];
    if (p.size() < 2) return;
    for (const Point* end : {&p.front(), &p.back()}) {
        auto& c = *cell(cell_key(*end, cell_size_), true);
        const auto id = static_cast<std::uint32_t>(j);
        auto it = std::lower_bound(c.begin(), c.end(), id);
        if (it == c.end() || *it != id) c.insert(it, id);
    }
}

// Recomputes the cells from the current end points, so it has to run while these are still the
// ones that were filed.
void EndpointGrid::remove(std::size_t j) {
    const auto& p = *open_[j];
    if (p.size() < 2) return;
    for (const Point* end : {&p.front(), &p.back()}) {
        auto* c = cell(cell_key(*end, cell_size_), false);
        if (!c) continue;
        const auto id = static_cast<std::uint32_t>(j);
        auto it = std::lower_bound(c->begin(), c->end(), id);
        if (it != c->end() && *it == id) c->erase(it);
    }
}

// Returns a default Nearest when no unused path has an end within tol. The direction matters only
// among candidates about equally near.
Nearest EndpointGrid::find_nearest(const Point& target, const std::optional<Point>& chain_dir,
                                   const std::vector<char>& used) {
    // When the counter wraps to 0, old stamps could pass for current ones, so they are cleared and
    // counting restarts at 1.
    if (++stamp_ == 0) {
        std::fill(visited_.begin(), visited_.end(), 0);
        stamp_ = 1;
    }
    found_.clear();
    auto near = [&](const Point& p, double& d) {
        const double dx = target.x - p.x, dy = target.y - p.y;
        // hypot is at least the larger leg: far ends skip the exact distance.
        if (std::abs(dx) > tol_ || std::abs(dy) > tol_) return false;
        d = std::hypot(dx, dy);
        return d <= tol_;
    };
    for_each_neighbour(cell_key(target, cell_size_), [&](const CellKey& key) {
        const auto* c = cell(key, false);
        if (!c) return;
        for (std::uint32_t j : *c) {
            if (visited_[j] == stamp_ || used[j]) continue;
            // Both ends are tested at the first meeting, so a path met again through its other
            // end's cell can be skipped.
            visited_[j] = stamp_;
            const auto& p = *open_[j];
            if (p.size() < 2) continue;
            double d;
            if (near(p.front(), d)) found_.push_back({j, false, d});
            if (near(p.back(), d)) found_.push_back({j, true, d});
        }
    });
    if (found_.empty()) return {};
    if (found_.size() == 1) return {found_[0].index, found_[0].reversed};
    double min_dist = found_[0].dist;
    for (const Candidate& c : found_) min_dist = std::min(min_dist, c.dist);
    // Candidates up to a tenth of tol farther than the nearest count as ties: with tol 0.1 and a
    // nearest distance of 0.02, the limit is 0.03. The nearest itself always remains.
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
    // Lies below the lowest possible score of -1, so the first candidate is always taken; later
    // ones must score strictly higher, which leaves ties to the one found first.
    double best_score = -2.0;
    for (const Candidate& c : found_) {
        const auto& p = *open_[c.index];
        // A reversed candidate is scored by its chord from the near (last) end to the far end.
        const Point d = c.reversed ? Point{p.front().x - p.back().x, p.front().y - p.back().y}
                                   : Point{p[1].x - p[0].x, p[1].y - p[0].y};
        const double len = std::hypot(d.x, d.y);
        // This is the cosine of the angle to the chain: direction (1, 0) against d = (3, 4) gives
        // 0.6. A candidate without length gets the worst score instead of a division by zero.
        const double score = len < 1e-12 ? -1.0 : (ndx * d.x + ndy * d.y) / len;
        if (score > best_score) {
            best_score = score;
            best = &c;
        }
    }
    return {best->index, best->reversed};
}

}  // namespace dxfclean::cleanup::detail
