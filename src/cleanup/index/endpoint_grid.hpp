#pragma once
// The end-point grid of one joining round and the choice of the next path to join.

#include <cstdint>
#include <optional>
#include <vector>

#include "cleanup/index/end_cells.hpp"
#include "cleanup/index/regional_cell_table.hpp"
#include "model/geometry.hpp"

namespace dxfclean::cleanup::detail {

struct Nearest {
    std::optional<std::size_t> index;  // position among the open paths
    bool reversed = false;             // true when the path's last point is the near end
};

class EndpointGrid {
  public:
    // The ends of an open path, read without following its point vector. A path of one point
    // has all four at that point.
    struct Ends {
        Point first, second, before_last, last;
        // Paths of at least 2 points are filed by the end-point rule and can be found. A path of
        // one point is filed under its cell too, but only so that searches meet it once taken.
        bool filed, findable;
    };

    // open[j] is the point sequence of open path j, filed by the end-point rule (EndCells).
    EndpointGrid(std::vector<const std::vector<Point>*> open, double tol);

    // A path taken into chain `chain` (named by its seed) stays filed but is never found again;
    // it is still seen, so that a search can tell that another chain ends near it.
    void take(std::size_t j, std::size_t chain) {
        taken_by_[j] = static_cast<std::uint32_t>(chain);
    }
    // A path set aside is not found until it is put back.
    void set_aside(std::size_t j) { taken_by_[j] = set_aside_mark; }
    void put_back(std::size_t j) { taken_by_[j] = free_mark; }

    // The free path whose end lies within tol of target; among near ties the one that continues
    // chain_dir most straightly. `chain` names the chain searching for it.
    Nearest find_nearest(const Point& target, const std::optional<Point>& chain_dir,
                         std::size_t chain);
    // The chains (their seeds) whose taken paths have an end within tol of the last search's
    // target, other than the searching chain's own; filled only when that search found nothing.
    const std::vector<std::size_t>& chains_met() const { return chains_met_; }
    // The chain a path was taken into (a seed takes itself).
    std::size_t taker(std::size_t j) const { return taken_by_[j]; }
    const Ends& ends(std::size_t j) const { return ends_[j]; }

  private:
    struct Candidate {
        std::size_t index;
        bool reversed;
        double dist;
        int met = 0;  // neighbour_rank of the first neighbouring cell the path is filed under
    };
    // A cell holds ascending indices, so it is visited in ascending index order. Most cells hold
    // one or two ends, kept in the table's slot itself; larger ones move to a separate list.
    struct CellEnds {
        std::uint32_t n = 0;
        std::uint32_t items[3] = {};  // items[0] names the separate list when n > 3
        static CellEnds vacant() { return {0xFFFFFFFF, {}}; }
        bool is_vacant() const { return n == 0xFFFFFFFF; }
    };
    static constexpr std::uint32_t free_mark = 0xFFFFFFFF, set_aside_mark = 0xFFFFFFFE;
    void append_to(CellEnds& s, std::uint32_t id);
    template <class Fn>
    void for_each_in(const CellEnds& s, Fn&& fn) const;

    std::vector<Ends> ends_;
    double tol_, cell_size_;
    RegionalCellTable<CellEnds> cells_;  // every cell an end is filed under
    std::vector<std::vector<std::uint32_t>> large_;
    std::vector<std::uint32_t> taken_by_;  // the chain's seed, free_mark or set_aside_mark
    std::vector<std::size_t> chains_met_;
    std::vector<std::uint32_t> taken_met_;  // paths taken by other chains, seen by the last search
    std::vector<std::uint32_t> visited_;
    std::uint32_t stamp_ = 0;
    std::vector<Candidate> found_;
};

}  // namespace dxfclean::cleanup::detail
