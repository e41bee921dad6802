/*
 * Writes paths to a DXF file as lines and lightweight polylines. Coordinates are checked first,
 * then units and layers are set and the paths are added with their styles; the file is opened only
 * once the document is complete. Paths of fewer than two points are skipped in every pass, so they
 * neither fail the check nor create a layer. The result counts the points taken in and the
 * vertices written.
 */
#include "dxf/export.hpp"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "common/error.hpp"
#include "dxf/units.hpp"
#include "dxf/write/arc_runs.hpp"
#include "dxf/write/dxf_writer.hpp"
#include "dxf/write/dxf_writer_file.hpp"

namespace dxfclean::dxf {

namespace {

// A DXF file cannot hold NaN or infinities; refusing them beats writing a file no reader takes.
void check_finite(const std::string& filepath, const PathList& paths) {
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (paths[i].points.size() < 2) continue;
        for (const Point& p : paths[i].points)
            if (!std::isfinite(p.x) || !std::isfinite(p.y))
                throw Error("cannot write " + filepath + ": path " + std::to_string(i) +
                            " has a coordinate that is not a finite number");
    }
}

// The vertices and bulges of the paths written with arcs, kept until the document is written.
struct ArcPolylines {
    // Growing the outer vector moves the inner ones but leaves their elements in place, so a view
    // of earlier points stays valid while a reference to an inner vector does not.
    std::vector<std::vector<Point>> vertices;
    std::vector<std::vector<double>> bulges;

    // Returns the vertices written.
    std::size_t add(DxfDocument& doc, const Path& path, const CurveWriting& writing) {
        std::vector<Point>& pts = vertices.emplace_back();
        std::vector<double>& b = bulges.emplace_back();
        for (const ArcVertex& v : shaped_vertices(path, writing)) {
            pts.push_back(v.p);
            b.push_back(v.bulge);
        }
        doc.add_lwpolyline(pts, b, path.closed);
        return pts.size();
    }
};

// Per layer of the table, its index among the written layers: "0" first, the others in the
// order of their first written path.
std::vector<std::uint32_t> written_layers(DxfDocument& doc, const PathList& paths,
                                          const DrawingStyles& styles) {
    constexpr std::uint32_t none = UINT32_MAX;
    std::vector<std::uint32_t> slot(styles.layers().size(), none);
    // The table's first layer is written under the name "0" whatever its own name, so the table
    // must not be empty.
    std::vector<WrittenLayer> layers{{"0", styles.layers()[0].color}};
    slot[0] = 0;
    for (const Path& path : paths) {
        if (path.points.size() < 2) continue;
        const std::uint32_t layer = styles.layer_index(path);
        if (slot[layer] != none) continue;
        // Paths on table layers 3, 1, 3 give slot[3] = 1 and slot[1] = 2; the third path adds
        // nothing.
        slot[layer] = static_cast<std::uint32_t>(layers.size());
        layers.push_back({styles.layers()[layer].name, styles.layers()[layer].color});
    }
    doc.set_layers(std::move(layers));
    return slot;
}

}  // namespace

VertexCounts export2dxf(const std::string& filepath, const PathList& paths,
                        std::int64_t insunits, const CurveWriting& writing,
                        const DrawingStyles* layers) {
    check_finite(filepath, paths);
    DxfDocument doc;
    doc.set_units(written_insunits(insunits));
    // Empty without styles, so it may be indexed only where layers is set.
    const std::vector<std::uint32_t> slot =
        layers ? written_layers(doc, paths, *layers) : std::vector<std::uint32_t>{};
    ArcPolylines arc_polylines;
    VertexCounts counts;
    for (const Path& path : paths) {
        const std::vector<Point>& pts = path.points;
        if (pts.size() < 2) continue;
        counts.before += pts.size();
        // A closed path of two points stays a polyline, because a LINE has no closed flag.
        if (pts.size() == 2 && !path.closed) {
            doc.add_line({pts[0].x, pts[0].y, 0}, {pts[1].x, pts[1].y, 0});
            counts.after += 2;
        } else if (writing.with_bulges()) {
            counts.after += arc_polylines.add(doc, path, writing);
        } else {
            doc.add_lwpolyline(pts, path.closed);
            counts.after += pts.size();
        }
        // The slot is always filled here, since written_layers went through the same paths with
        // the same size test.
        if (layers) doc.set_style(slot[layers->layer_index(path)], layers->color_of(path));
    }
    ReplacingFile file(filepath);
    TagWriter out([&file](std::string_view chunk) { file.write(chunk); });
    doc.write(out);
    // finish has to come before commit, and an exception on the way leaves commit uncalled.
    out.finish();
    file.commit();
    return counts;
}

}  // namespace dxfclean::dxf
