/*
 * Builds a k-d tree over the points where cuts may begin and finds the nearest of those switched
 * on. The constructor collects the points and lets build() reorder them; only then are slots
 * final, so the lists of slots by path come last. Switching a path updates the flags of its points
 * and the counts from leaf to root, and the search reads both to skip what is off.
 */
#include "cleanup/order/entry_tree.hpp"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace dxfclean::cleanup {
namespace {

constexpr std::uint32_t leaf_size = 8;

// Squared distance from q to the box, 0 inside it, and so never more than that to a point in the
// box. For q = (5, 1) and the box (0, 0) to (2, 2), dx = 3 and dy = 0 give 9.
double box_distance2(const Point& q, double minx, double miny, double maxx, double maxy) {
    const double dx = q.x < minx ? minx - q.x : (q.x > maxx ? q.x - maxx : 0);
    const double dy = q.y < miny ? miny - q.y : (q.y > maxy ? q.y - maxy : 0);
    return dx * dx + dy * dy;
}

}  // namespace

EntryTree::EntryTree(const PathList& paths) {
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const Path& path = paths[i];
        const std::size_t n = path.points.size();
        if (n == 0) continue;
        if (path.closed) {
            for (std::size_t v = 0; v < n; ++v)
                items_.push_back({path.points[v], static_cast<std::uint32_t>(i),
                                  static_cast<std::uint32_t>(v)});
        } else {
            items_.push_back({path.points[0], static_cast<std::uint32_t>(i), 0});
            if (n > 1)
                items_.push_back({path.points[n - 1], static_cast<std::uint32_t>(i),
                                  static_cast<std::uint32_t>(n - 1)});
        }
    }
    // Slots and node numbers are 32 bits wide, so a count too large for them is refused before the
    // tree is built.
    if (items_.size() >= std::numeric_limits<std::uint32_t>::max() / 2)
        throw std::length_error("too many points to order");
    item_on_.assign(items_.size(), 0);
    leaf_of_.assign(items_.size(), 0);
    if (!items_.empty()) {
        nodes_.reserve(items_.size() / leaf_size * 2 + 2);
        build(0, static_cast<std::uint32_t>(items_.size()), 0);
    }
    // Counts go one place up, so that the running sum turns them into starts: paths with 2, 0 and
    // 3 points give 0, 2, 2, 5.
    path_start_.assign(paths.size() + 1, 0);
    for (const Item& item : items_) ++path_start_[item.path + 1];
    for (std::size_t i = 0; i < paths.size(); ++i) path_start_[i + 1] += path_start_[i];
    path_slots_.resize(items_.size());
    std::vector<std::uint32_t> fill(path_start_.begin(), path_start_.end() - 1);
    // Going through the slots upward leaves each path's slots ascending, so those in one leaf are
    // neighbours, which the runs in set_path() count on.
    for (std::uint32_t slot = 0; slot < items_.size(); ++slot)
        path_slots_[fill[items_[slot].path]++] = slot;
}

// The node is appended before its children, so the root is node 0 and no child ever is; that is
// why a left of 0 can mark a leaf. The range must not be empty, as items_[lo] is read at once.
std::uint32_t EntryTree::build(std::uint32_t lo, std::uint32_t hi, std::uint32_t parent) {
    const auto id = static_cast<std::uint32_t>(nodes_.size());
    Node node{items_[lo].p.x, items_[lo].p.y, items_[lo].p.x, items_[lo].p.y, lo, hi, 0, 0,
              parent, 0};
    for (std::uint32_t k = lo; k < hi; ++k) {
        node.minx = std::min(node.minx, items_[k].p.x);
        node.miny = std::min(node.miny, items_[k].p.y);
        node.maxx = std::max(node.maxx, items_[k].p.x);
        node.maxy = std::max(node.maxy, items_[k].p.y);
    }
    nodes_.push_back(node);
    if (hi - lo <= leaf_size) {
        for (std::uint32_t k = lo; k < hi; ++k) leaf_of_[k] = id;
        return id;
    }
    const bool by_x = node.maxx - node.minx >= node.maxy - node.miny;
    // Splitting by slot count and not by coordinate keeps the halves within one of each other even
    // when many points coincide: 9 items give 4 and 5.
    const std::uint32_t mid = lo + (hi - lo) / 2;
    std::nth_element(items_.begin() + lo, items_.begin() + mid, items_.begin() + hi,
                     [by_x](const Item& a, const Item& b) {
                         if (by_x) return a.p.x < b.p.x || (a.p.x == b.p.x && a.p.y < b.p.y);
                         return a.p.y < b.p.y || (a.p.y == b.p.y && a.p.x < b.p.x);
                     });
    const std::uint32_t left = build(lo, mid, id);
    const std::uint32_t right = build(mid, hi, id);
    // Reached by id, since the calls above append to nodes_ and may move its storage.
    nodes_[id].left = left;
    nodes_[id].right = right;
    return id;
}

void EntryTree::set_path(std::size_t path, int change) {
    const bool on = change > 0;
    // A path's points lie close together, mostly in a few leaves: each run of points in one leaf
    // climbs the tree once.
    std::uint32_t leaf = 0;
    std::int64_t run = 0;
    auto climb = [&] {
        if (run == 0) return;
        std::uint32_t node = leaf;
        while (true) {
            nodes_[node].on += run;
            if (node == 0) break;
            node = nodes_[node].parent;
        }
        run = 0;
    };
    for (std::uint32_t k = path_start_[path]; k < path_start_[path + 1]; ++k) {
        const std::uint32_t slot = path_slots_[k];
        // A point already in the wanted state is left out of the run, so switching a path twice
        // does not count it twice.
        if (item_on_[slot] == on) continue;
        item_on_[slot] = on;
        if (leaf_of_[slot] != leaf) {
            climb();
            leaf = leaf_of_[slot];
        }
        run += change;
    }
    // The last run has no change of leaf after it to send it up the tree.
    climb();
}

EntryTree::Hit EntryTree::nearest(const Point& q) const {
    double best = std::numeric_limits<double>::infinity();
    std::uint32_t best_slot = 0;
    // Each node taken off puts back at most two, so the stack grows by at most one per level;
    // halving fewer than 2^31 items keeps the depth far below 128.
    std::uint32_t stack[128];
    int top = 0;
    stack[top++] = 0;
    while (top > 0) {
        const Node& node = nodes_[stack[--top]];
        // A box exactly as far as the best point is skipped too, as it could only hold a tie.
        if (node.on == 0 || box_distance2(q, node.minx, node.miny, node.maxx, node.maxy) >= best)
            continue;
        if (node.left == 0) {
            for (std::uint32_t k = node.lo; k < node.hi; ++k) {
                if (!item_on_[k]) continue;
                const double dx = items_[k].p.x - q.x, dy = items_[k].p.y - q.y;
                const double d2 = dx * dx + dy * dy;
                if (d2 < best) {
                    best = d2;
                    best_slot = k;
                }
            }
            continue;
        }
        // The nearer child last on the stack, so that it is searched first.
        const Node& l = nodes_[node.left];
        const Node& r = nodes_[node.right];
        const double dl = box_distance2(q, l.minx, l.miny, l.maxx, l.maxy);
        const double dr = box_distance2(q, r.minx, r.miny, r.maxx, r.maxy);
        if (dl <= dr) {
            stack[top++] = node.right;
            stack[top++] = node.left;
        } else {
            stack[top++] = node.left;
            stack[top++] = node.right;
        }
    }
    return {items_[best_slot].path, items_[best_slot].vertex};
}

}  // namespace dxfclean::cleanup
