#pragma once
// Crossing tests of a growing chain that cost about the size of the added part instead of the
// whole chain. The chain's segments are indexed twice: by position, for segments that meet at a
// clear angle (a computed crossing of such segments lies near both), and by line, for nearly
// parallel ones (whose computed crossing parameters are dominated by rounding and can land
// anywhere along the line). Together they find every pair the plain test could count.

#include <cstdint>
#include <vector>

#include "cleanup/index/flat_key_map.hpp"
#include "cleanup/index/layered_cell.hpp"
#include "cleanup/join/added_part.hpp"
#include "cleanup/join/chain.hpp"

namespace dxfclean::cleanup::detail {

// Size of the points that chains of one joining round are built from: it bounds how far
// rounding can move a computed crossing. Cell keys are taken from the box's low corner, so that
// they stay small however far the drawing lies from the origin.
struct CrossingScale {
    double diameter = 0;   // diagonal of the box of all points
    double magnitude = 0;  // largest absolute coordinate
    Point origin;          // low corner of the box
};

CrossingScale crossing_scale(const PathList& paths, const std::vector<std::size_t>& members);

class ChainCrossings {
  public:
    // The chain's points must lie in the box the scale was taken from (they may only come a
    // tiny fraction of its diameter past it).
    explicit ChainCrossings(const CrossingScale& scale);

    // The same answer as crossings_exceed over the chain segments at positions [begin, end).
    bool exceed(const Chain& chain, std::size_t begin, std::size_t end, const AddedPart& add,
                int max_cross);

  private:
    struct Item {
        Point a, b;
        long tag;      // chain tag of the segment's start point
        double along;  // where it starts along its line (lines only)
    };
    // Items of one cell or line as a list threaded through a shared pool.
    struct Node {
        std::uint32_t item, next;
    };
    // Segments along nearly one line. Long lines are kept ordered by where their segments start,
    // so that only those reaching the added part are looked at: a sorted run (a chain running on
    // along the line appends to it) and a few late arrivals merged in now and then.
    struct Line {
        std::uint32_t head = 0xFFFFFFFF;
        std::uint32_t count = 0;
        double longest = 0;
        bool ordered = false;
        std::vector<std::pair<double, std::uint32_t>> sorted, late;
    };
    void add_to_line(Line& line, std::uint32_t id);

    void catch_up(const Chain& chain);
    void insert(const Point& a, const Point& b, long tag);
    std::uint32_t push_node(std::uint32_t item, std::uint32_t next);
    template <class Fn>
    void for_each_candidate(const Point& s0, const Point& s1, const Box& added, Fn&& fn) const;
    template <class Fn>
    void for_each_near_place(const Point& s0, const Point& s1, Fn&& fn) const;
    template <class Fn>
    void for_each_on_line(const Point& s0, const Point& s1, const Box& added, Fn&& fn) const;
    template <class Fn>
    void for_each_along(const Line& line, double lo, double hi, Fn&& fn) const;
    std::int64_t key_x(double x, double cell) const;
    std::int64_t key_y(double y, double cell) const;
    double offset(const Point& p, double c, double sn) const;

    CrossingScale scale_;
    bool placeable_;  // false when the box is too wide for a double: every item is unplaced
    double base_cell_;
    double line_cell_;
    double bucket_width_;
    std::int64_t buckets_;
    std::vector<Item> items_;
    std::vector<std::uint32_t> seen_;
    std::uint32_t stamp_ = 0;
    long lo_tag_ = 0, hi_tag_ = 0;  // start tags of the chain segments already indexed
    bool started_ = false;
    double longest_ = 0;
    std::vector<Node> nodes_;
    FlatKeyMap<LayeredCell, std::uint32_t, LayeredCellHash> by_place_;  // (level, cx, cy) -> head
    // (direction bucket, offset cell, 0) -> line
    FlatKeyMap<LayeredCell, std::uint32_t, LayeredCellHash> by_line_;
    std::vector<Line> lines_;
    std::vector<std::vector<std::uint32_t>> level_items_;
    std::vector<int> levels_in_use_;
    std::vector<std::uint32_t> unplaced_;  // items with a coordinate not finite: always looked at
};

}  // namespace dxfclean::cleanup::detail
