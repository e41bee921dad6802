#pragma once
// The end-point grid of one joining round and the choice of the next path to join.

#include <cstdint>
#include <optional>
#include <vector>

#include "cleanup/index/end_cells.hpp"
#include "cleanup/index/flat_key_map.hpp"
#include "model/geometry.hpp"

namespace dxfclean::cleanup::detail {

struct Nearest {
    std::optional<std::size_t> index;  // position among the open paths
    bool reversed = false;             // true when the path's last point is the near end
};

class EndpointGrid {
  public:
    // open[j] is the point sequence of open path j, filed by the end-point rule (EndCells).
    EndpointGrid(std::vector<const std::vector<Point>*> open, double tol);

    void remove(std::size_t j);  // remove_hash
    void add(std::size_t j);     // add2hash

    // The path whose end lies within tol of target; among near ties the one that continues
    // chain_dir most straightly. Paths flagged in `used` are passed over.
    Nearest find_nearest(const Point& target, const std::optional<Point>& chain_dir,
                         const std::vector<char>& used);

  private:
    struct Candidate {
        std::size_t index;
        bool reversed;
        double dist;
        int met = 0;  // neighbour_rank of the first neighbouring cell the path is filed under
    };
    // The ends of an open path, read without following its point vector.
    struct Ends {
        Point first, second, last;
        bool registered;  // has_end_cells
    };
    // A cell holds ascending indices, so it is visited in ascending index order. Most cells hold
    // one or two ends, kept in the table's slot itself; larger ones move to a separate list.
    struct CellEnds {
        std::uint32_t n = 0;
        std::uint32_t items[3] = {};  // items[0] names the separate list when n > 3
        static CellEnds vacant() { return {0xFFFFFFFF, {}}; }
        bool is_vacant() const { return n == 0xFFFFFFFF; }
    };
    void insert_into(CellEnds& s, std::uint32_t id);
    void erase_from(CellEnds& s, std::uint32_t id);
    template <class Fn>
    void for_each_in(const CellEnds& s, Fn&& fn) const;

    std::vector<Ends> ends_;
    double tol_, cell_size_;
    FlatKeyMap<CellKey, CellEnds, BlockCellHash<3>> cells_;
    std::vector<std::vector<std::uint32_t>> large_;
    std::vector<std::uint32_t> visited_;
    std::uint32_t stamp_ = 0;
    std::vector<Candidate> found_;
};

}  // namespace dxfclean::cleanup::detail
