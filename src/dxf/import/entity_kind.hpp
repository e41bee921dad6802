#pragma once
// The entity types import takes geometry from.

#include "dxf/read/entity.hpp"

namespace dxfclean::dxf {

enum class Kind { insert, line, lwpolyline, polyline, circle, arc, ellipse, spline, other };

// The supported type an entity is of, its name compared without regard to case.
Kind kind_of(const Entity& e);

}  // namespace dxfclean::dxf
