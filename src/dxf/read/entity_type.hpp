#pragma once
// The words of group 0 that the reader and the import tell apart: the section and block markers,
// the records grouped under a POLYLINE or INSERT, and the entity types import takes geometry
// from. A word is classified once, when its tag is read, instead of every time it is asked about.

#include <cstdint>
#include <string_view>

namespace dxfclean::dxf {

enum class EntityType : std::uint8_t {
    other,
    // Structure.
    eof,
    section,
    endsec,
    block,
    endblk,
    // Records grouped under their parent.
    vertex,
    attrib,
    seqend,
    // Geometry.
    line,
    lwpolyline,
    polyline,
    circle,
    arc,
    ellipse,
    spline,
    insert,
};

// What a group-0 value names, without its padding and regardless of ASCII case; `other` for any
// word not listed.
EntityType entity_type(std::string_view value);

}  // namespace dxfclean::dxf
