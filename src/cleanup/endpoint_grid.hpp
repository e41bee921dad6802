#pragma once
// The end-point grid of one joining round and the choice of the next path to join.

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "model/geometry.hpp"

namespace dxfclean::cleanup::detail {

struct Nearest {
    std::optional<std::size_t> index;  // position among the open paths
    bool reversed = false;             // true when the path's last point is the near end
};

class EndpointGrid {
public:
    // open[j] is the point sequence of open path j. Paths of at least 2 points are registered
    // under the cells of their first and last points (once when both share a cell).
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
    };
    // Cells hold ascending indices, so a cell is visited in ascending index order.
    std::vector<std::uint32_t>* cell(const CellKey& key, bool create);

    std::vector<const std::vector<Point>*> open_;
    double tol_, cell_size_;
    std::unordered_map<CellKey, std::vector<std::uint32_t>, CellKeyHash> cells_;
    std::vector<std::uint32_t> visited_;
    std::uint32_t stamp_ = 0;
    std::vector<Candidate> found_;
};

}  // namespace dxfclean::cleanup::detail
