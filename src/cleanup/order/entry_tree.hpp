#pragma once
// The points where a cut may begin (every vertex of a closed path, both ends of an open one) in a
// k-d tree built once. Points are switched on path by path as their paths become free to cut and
// off once cut; each node counts its points that are on, so that the nearest search passes over
// parts of the drawing that are done or still waiting.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/geometry.hpp"

namespace dxfclean::cleanup {

class EntryTree {
  public:
    struct Hit {
        std::size_t path = 0;
        std::size_t vertex = 0;  // index of the point in its path
    };

    explicit EntryTree(const PathList& paths);

    void switch_on(std::size_t path) { set_path(path, +1); }
    void switch_off(std::size_t path) { set_path(path, -1); }
    bool any_on() const { return !nodes_.empty() && nodes_[0].on > 0; }

    // The point that is on nearest to `q` (ties: the one met first); call only when any_on().
    Hit nearest(const Point& q) const;

  private:
    struct Item {
        Point p;
        std::uint32_t path;
        std::uint32_t vertex;
    };
    struct Node {
        double minx, miny, maxx, maxy;
        std::uint32_t lo, hi;           // items_[lo, hi)
        std::uint32_t left, right;      // 0: a leaf
        std::uint32_t parent;
        std::int64_t on;
    };
    std::uint32_t build(std::uint32_t lo, std::uint32_t hi, std::uint32_t parent);
    void set_path(std::size_t path, int change);

    std::vector<Item> items_;
    std::vector<Node> nodes_;
    std::vector<std::uint8_t> item_on_;
    std::vector<std::uint32_t> leaf_of_;     // node of each item slot
    std::vector<std::uint32_t> path_start_;  // slots of path i: path_slots_[path_start_[i] .. +1)
    std::vector<std::uint32_t> path_slots_;
};

}  // namespace dxfclean::cleanup
