#pragma once
// Reference segments and end points of the end-overlap trimming filed by place. A path can only
// trim the end of another when one of its reference segments (its first and last 10) passes close
// to that end's outer point: looking around the end points of a path finds every path that may
// trim it, and looking along the reference segments of a path finds every path it may trim.
// Paths trimmed during the pass are filed again; their old entries stay and only add candidates.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "cleanup/index/dense_grid.hpp"
#include "model/geometry.hpp"

namespace dxfclean::cleanup {

struct EndProbe {
    Point at;      // outer point of an end segment
    double reach;  // how far a covering segment may pass from it
};

class ReferenceGrid {
  public:
    // Stays disabled when a coordinate is not finite.
    ReferenceGrid(const PathList& paths, double tol);

    bool enabled() const { return enabled_; }

    // Files the reference segments and the end points of path j as they are now.
    void add_path(std::size_t j, const std::vector<Point>& pts);

    // How many entries the cells around the probes hold.
    std::size_t crowd(const std::vector<EndProbe>& probes) const;

    // The paths filed around the probes (unordered, with repeats). Entries left behind by paths
    // filed again are dropped on the way.
    void collect(const std::vector<EndProbe>& probes, std::vector<std::size_t>& out);

    // The paths with an end point filed near a reference segment of `pts` (unordered, with
    // repeats): every path that the path of `pts` may trim.
    void ends_near(const std::vector<Point>& pts, std::vector<std::size_t>& out);

  private:
    template <class Fn>
    void for_each_cell(const EndProbe& probe, Fn&& fn) const;
    // The cells of the pieces of path pts's reference segments, each widened by `margin`.
    void piece_cells(const std::vector<Point>& pts, double margin);

    struct Entry {
        std::uint32_t path;
        std::uint32_t next;     // next entry of the same cell, or none
        std::uint32_t version;  // of the path's filing that made it
    };
    // Walks the list starting at head[c], unlinking stale entries; fn(path) for the live ones.
    template <class Fn>
    void walk(std::vector<std::uint32_t>& head, std::size_t c, bool counted, Fn&& fn);
    static constexpr std::uint32_t none = 0xFFFFFFFFu;

    bool enabled_ = false;
    DenseGrid grid_;
    double eps_ = 0;
    double end_reach_ = 0;  // bound on the reach of any end probe
    // A dense grid of singly linked lists, so that paths filed again later cost no allocation
    // per cell.
    std::vector<std::uint32_t> head_, count_, end_head_;
    std::vector<std::uint32_t> version_;  // per path: how often it was filed
    std::vector<Entry> entries_;
    std::vector<std::size_t> scratch_;
};

}  // namespace dxfclean::cleanup
