#pragma once
// The walk that turns entities into point sequences: one entity at a time, block references
// expanded recursively into a working list of their own and transformed into the caller's.

#include <vector>

#include "dxf/import/import_work.hpp"
#include "dxf/import/insert_placement.hpp"
#include "dxf/import/path_sink.hpp"
#include "dxf/read/document.hpp"
#include "dxf/read/entity.hpp"
#include "model/geometry.hpp"

namespace dxfclean::dxf {

// Entities deeper than this below the model space are ignored.
constexpr int kMaxNestingDepth = 10;

// Adds what `e` contributes (zero or more paths) to `out`. `depth` is 0 in the model space and
// one more inside each expanded block.
void proc_entity(const Entity& e, const Document& doc, PathSink& out, ImportWork& work,
                 int depth = 0);

// In place: the arithmetic of transf, without copying the points.
void transf_in_place(std::vector<Point>& pts, double insert_x, double insert_y, double x_scale,
                     double y_scale, double rotation_rad);

}  // namespace dxfclean::dxf
