#pragma once
// Where the walk over the entities puts the paths it makes. Inside a block they go to a working
// list as generated, with their z, for the reference to place; in the model space they go
// straight into the drawing, finished while their points are still in the cache.

#include <vector>

#include "dxf/import/insert_placement.hpp"
#include "model/geometry.hpp"

namespace dxfclean::dxf {

using WorkingList = std::vector<WorkingPath>;

class PathSink {
  public:
    explicit PathSink(WorkingList& block_paths) : block_paths_(&block_paths) {}
    explicit PathSink(PathList& drawing) : drawing_(&drawing) {}

    // Into the drawing: consecutive points closer than 1e-9 merged, and nothing at all where
    // fewer than two points remain. False, adding nothing, where a point is not a finite number.
    bool add(WorkingPath&& path);

  private:
    WorkingList* block_paths_ = nullptr;
    PathList* drawing_ = nullptr;
};

}  // namespace dxfclean::dxf
