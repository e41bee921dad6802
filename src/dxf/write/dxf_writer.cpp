/*
 * Collects lines and polylines in a list and writes them out as one DXF document. Adding an entity
 * only appends to the list, and a style goes to the entity added last, so it has to be set before
 * the next one is added. Writing is a separate pass over the finished list, because the header
 * already needs the box around all entities and the first handle left unused.
 */
#include "dxf/write/dxf_writer.hpp"

#include <algorithm>

#include "dxf/units.hpp"
#include "dxf/write/arc_runs.hpp"
#include "dxf/write/dxf_writer_handles.hpp"

namespace dxfclean::dxf {

void DxfDocument::add_line(Point3 start, Point3 end) {
    Entity e;
    e.is_line = true;
    e.start = start;
    e.end = end;
    entities_.push_back(e);
}

void DxfDocument::add_lwpolyline(std::span<const Point> vertices, bool closed) {
    Entity e;
    e.vertices = vertices;
    e.closed = closed;
    entities_.push_back(e);
}

// The plain overload appends the entity, so back() is the one just added. Bulges are later read by
// vertex index, so a non-empty span must be as long as the vertices.
void DxfDocument::add_lwpolyline(std::span<const Point> vertices, std::span<const double> bulges,
                                 bool closed) {
    add_lwpolyline(vertices, closed);
    entities_.back().bulges = bulges;
}

void DxfDocument::Extents::add(double x, double y, double z) {
    const double v[3] = {x, y, z};
    for (int i = 0; i < 3; ++i) {
        min[i] = std::min(min[i], v[i]);
        max[i] = std::max(max[i], v[i]);
    }
}

DxfDocument::Extents DxfDocument::extents() const {
    Extents ext;
    for (const Entity& e : entities_) {
        if (e.is_line) {
            ext.add(e.start.x, e.start.y, e.start.z);
            ext.add(e.end.x, e.end.y, e.end.z);
        } else if (e.bulges.empty()) {
            for (const Point& p : e.vertices) ext.add(p.x, p.y, 0);
        } else {
            // Arcs reach beyond their ends.
            const std::size_t n = e.vertices.size();
            Point lo = e.vertices[0], hi = e.vertices[0];
            for (std::size_t k = 0; k < n; ++k) {
                // The last vertex of an open polyline has no stretch leaving it. A closed one
                // wraps round: with 4 vertices, k = 3 leads back to vertex 0.
                if (k + 1 == n && !e.closed) break;
                // A bulge of 1 from (0,0) to (2,0) is a half circle through (1,-1), so the box
                // reaches y = -1 although both ends lie at y = 0.
                grow_by_stretch(e.vertices[k], e.vertices[(k + 1) % n], e.bulges[k], lo, hi);
            }
            ext.add(lo.x, lo.y, 0);
            ext.add(hi.x, hi.y, 0);
        }
    }
    return ext;
}

void DxfDocument::write_header(TagWriter& out) const {
    const Extents ext = extents();  // an empty drawing keeps the inverted 1e20 box CAD writes
    out.text(0, "SECTION");
    out.text(2, "HEADER");
    out.text(9, "$ACADVER");
    out.text(1, "AC1024");
    out.text(9, "$DWGCODEPAGE");
    out.text(3, "ANSI_1252");
    out.text(9, "$INSUNITS");
    out.integer(70, static_cast<int>(insunits_));
    out.text(9, "$MEASUREMENT");
    out.integer(70, is_imperial_unit(insunits_) ? 0 : 1);
    out.text(9, "$EXTMIN");
    out.point(10, ext.min[0], ext.min[1], ext.min[2]);
    out.text(9, "$EXTMAX");
    out.point(10, ext.max[0], ext.max[1], ext.max[2]);
    out.text(9, "$HANDSEED");
    // The first handle not in use. With 3 entities and 2 layers, the entities take 0x100 to 0x102
    // and the second layer 0x103, which gives 0x104; layer "0" has a fixed handle and is not
    // counted.
    out.handle(5, handles::kFirstEntity + entities_.size() + (layers_.size() - 1));
    out.text(0, "ENDSEC");
}

void DxfDocument::write_entities(TagWriter& out) const {
    out.text(0, "SECTION");
    out.text(2, "ENTITIES");
    std::uint64_t h = handles::kFirstEntity;
    for (const Entity& e : entities_) {
        out.text(0, e.is_line ? "LINE" : "LWPOLYLINE");
        // One handle per entity, in list order. The layer handles and $HANDSEED are computed from
        // the entity count and would collide if an entity took more.
        out.handle(5, h++);
        out.handle(330, handles::kModelSpaceRecord);
        out.text(100, "AcDbEntity");
        // An index past the layers set falls back to the first layer.
        out.text(8, layers_[e.layer < layers_.size() ? e.layer : 0].name);
        if (!e.bylayer) {
            if (e.color.is_true)
                out.integer(420, static_cast<long long>(e.color.value));
            else
                out.integer(62, static_cast<long long>(e.color.value));
        }
        if (e.is_line) {
            out.text(100, "AcDbLine");
            out.point(10, e.start.x, e.start.y, e.start.z);
            out.point(11, e.end.x, e.end.y, e.end.z);
        } else {
            // The count must come first in AcDbPolyline or the closed flag is ignored.
            out.text(100, "AcDbPolyline");
            out.integer(90, static_cast<long long>(e.vertices.size()));
            out.integer(70, e.closed ? 1 : 0);
            for (std::size_t k = 0; k < e.vertices.size(); ++k) {
                out.point(10, e.vertices[k].x, e.vertices[k].y);
                // A bulge belongs to the point written just before it; leaving it out means 0, a
                // straight stretch.
                if (!e.bulges.empty() && e.bulges[k] != 0) out.real(42, e.bulges[k]);
            }
        }
    }
    out.text(0, "ENDSEC");
}

void DxfDocument::write(TagWriter& out) const {
    write_header(out);
    write_classes(out);
    write_tables(out, layers_, handles::kFirstEntity + entities_.size());
    write_blocks(out);
    write_entities(out);
    write_objects(out);
    out.text(0, "EOF");
}

}  // namespace dxfclean::dxf
