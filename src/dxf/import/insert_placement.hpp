#pragma once
// How a block reference places its block: base point, scales, rotation, insertion point and the
// reference's object coordinate system, and the copies of an array reference (MINSERT: column and
// row counts 70/71, spacings 44/45).

#include <cstdint>

#include "dxf/import/ocs.hpp"
#include "dxf/read/document.hpp"
#include "dxf/read/entity.hpp"
#include "model/geometry.hpp"

namespace dxfclean::dxf {

// One entry of the working list: a point sequence, its closed flag and, inside blocks, the z of
// every point (empty where all are 0), which an enclosing reference with a tilted coordinate
// system turns into x and y.
struct WorkingPath {
    std::vector<Point> points;
    bool closed = false;
    std::vector<double> z;
    // The path's layer and colour; unset until the entity it comes from gives them.
    static constexpr std::uint32_t unset_style = UINT32_MAX;
    std::uint32_t style = unset_style;
};

struct InsertPlacement {
    Vec3 at;  // insertion point, in the reference's coordinate system
    double x_scale = 1, y_scale = 1, z_scale = 1;
    double rotation = 0;  // radians
    Vec3 base;            // the block's base point
    Ocs ocs;
    std::uint64_t columns = 1, rows = 1;
    double column_spacing = 0, row_spacing = 0;

    std::uint64_t copies() const;
};

// The placement an INSERT stores. Insertion point, scales and rotation fall back to (0, 0, 0), 1
// and 0 where unreadable and throw where readable but not finite; counts below 1 or unreadable
// count as 1.
InsertPlacement insert_placement(const Entity& e, const BlockRecord* block);

// The number of copies an INSERT stands for (columns × rows, at least 1), saturating.
std::uint64_t insert_copies(const Entity& e);

// Copy (column, row) of `path`: the base point subtracted, scaled, rotated, moved by the insertion
// point and the copy's offset (its spacings rotated, not scaled), then mapped by the reference's
// coordinate system. With `keep_z` the z values are kept for an enclosing reference; without,
// they are dropped. Where the system is the world's and there is no base point, x and y come out
// exactly as transf gives them.
void place_copy(WorkingPath& path, const InsertPlacement& placement, std::uint64_t column,
                std::uint64_t row, bool keep_z);

}  // namespace dxfclean::dxf
