/*
 * Narrows the reader's entity types to the kinds that import switches on.
 */
#include "dxf/import/entity_kind.hpp"

namespace dxfclean::dxf {

// A type without a case of its own, such as a VERTEX record, becomes Kind::other, for which the
// expansion estimate counts no points.
Kind kind_of(const Entity& e) {
    switch (e.known_type()) {
        case EntityType::lwpolyline:
            return Kind::lwpolyline;
        case EntityType::line:
            return Kind::line;
        case EntityType::circle:
            return Kind::circle;
        case EntityType::arc:
            return Kind::arc;
        case EntityType::insert:
            return Kind::insert;
        case EntityType::spline:
            return Kind::spline;
        case EntityType::polyline:
            return Kind::polyline;
        case EntityType::ellipse:
            return Kind::ellipse;
        default:
            return Kind::other;
    }
}

}  // namespace dxfclean::dxf
