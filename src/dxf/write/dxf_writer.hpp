#pragma once
// A minimal DXF R2010 (AC1024) document of our own: LINE and LWPOLYLINE entities on layer "0" in
// the model space, with the header, tables, blocks and objects CAD programs expect, every owner
// and pointer resolving to a handle in the file.

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "dxf/write/dxf_writer_tags.hpp"
#include "model/geometry.hpp"
#include "model/styles.hpp"

namespace dxfclean::dxf {

struct Point3 {
    double x = 0;
    double y = 0;
    double z = 0;
};

// A layer of a written file: its name and colour, written as a layer that is on and thawed.
struct WrittenLayer {
    std::string name;
    Color color;
};

class DxfDocument {
  public:
    void add_line(Point3 start, Point3 end);
    // The vertices are referenced, not copied: they must outlive write().
    void add_lwpolyline(std::span<const Point> vertices, bool closed);
    // The same with the bulge of the stretch leaving each vertex (0 straight; see arc_runs.hpp),
    // one per vertex; they too must outlive write().
    void add_lwpolyline(std::span<const Point> vertices, std::span<const double> bulges,
                        bool closed);
    // The layers of the LAYER table, the first one being "0"; without them the table holds
    // layer "0" in colour 7 alone.
    void set_layers(std::vector<WrittenLayer> layers) { layers_ = std::move(layers); }
    // The layer (index into the layers set) and colour of the entity added last; an entity is
    // on layer "0" and BYLAYER unless given. `color` is written only where it is not the layer's.
    void set_style(std::uint32_t layer, Color color) {
        entities_.back().layer = layer;
        entities_.back().color = color;
        entities_.back().bylayer = layer < layers_.size() && layers_[layer].color == color;
    }
    // The drawing's length unit as a $INSUNITS code (millimetres unless set).
    void set_units(std::int64_t insunits) { insunits_ = insunits; }

    // The whole file, from the HEADER section to "0 EOF". Throws dxfclean::Error for a
    // coordinate that is not a finite number.
    void write(TagWriter& out) const;

  private:
    struct Entity {
        bool is_line = false;
        Point3 start, end;                // LINE
        std::span<const Point> vertices;  // LWPOLYLINE
        std::span<const double> bulges;   // LWPOLYLINE with arcs: one per vertex; else empty
        bool closed = false;
        std::uint32_t layer = 0;
        Color color;
        bool bylayer = true;
    };
    struct Extents {
        double min[3] = {1e20, 1e20, 1e20};
        double max[3] = {-1e20, -1e20, -1e20};
        void add(double x, double y, double z);
    };

    Extents extents() const;
    void write_header(TagWriter& out) const;
    void write_entities(TagWriter& out) const;

    std::vector<Entity> entities_;
    std::vector<WrittenLayer> layers_{WrittenLayer{"0", Color{}}};
    std::int64_t insunits_ = 4;
};

}  // namespace dxfclean::dxf
