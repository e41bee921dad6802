#pragma once
// The walk that turns entities into point sequences: one entity at a time, block references
// expanded recursively into a working list of their own and transformed into the caller's.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "dxf/read/document.hpp"
#include "dxf/read/entity.hpp"
#include "dxf/import.hpp"
#include "model/geometry.hpp"

namespace dxfclean::dxf {

// One entry of the working list: a point sequence and its closed flag.
struct WorkingPath {
    std::vector<Point> points;
    bool closed = false;
};
using WorkingList = std::vector<WorkingPath>;

// Entities deeper than this below the model space are ignored.
constexpr int kMaxNestingDepth = 10;

// The work of one import: counted against its limits (dxfclean::Error once they are exceeded),
// and the flattened splines of blocks, which every reference to the block would otherwise
// flatten again.
class ImportWork {
  public:
    explicit ImportWork(const ImportLimits& limits) : limits_(limits) {}
    void visit(const Entity& e);
    void add_points(std::uint64_t count, const Entity& e);
    std::uint64_t points_left() const { return limits_.max_points - points_; }

    const std::vector<Point>* block_spline(std::uint32_t entity_index) const;
    void keep_block_spline(std::uint32_t entity_index, const std::vector<Point>& points);

  private:
    ImportLimits limits_;
    std::uint64_t points_ = 0;
    std::uint64_t visits_ = 0;
    std::unordered_map<std::uint32_t, std::vector<Point>> block_splines_;
};

// Appends what `e` contributes (zero or more pairs) to `temp`. `depth` is 0 in the model space
// and one more inside each expanded block.
void proc_entity(const Entity& e, const Document& doc, WorkingList& temp, ImportWork& work,
                 int depth = 0);

// In place: the arithmetic of transf, without copying the points.
void transf_in_place(std::vector<Point>& pts, double insert_x, double insert_y, double x_scale,
                     double y_scale, double rotation_rad);

// The drawing from the working list: consecutive points closer than 1e-9 merged, paths of fewer
// than two points dropped.
PathList build_paths(WorkingList& temp);

}  // namespace dxfclean::dxf
