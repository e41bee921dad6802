/*
 * Turns a path into the vertices to be written: fitted when a distance is set, else with arcs
 * found again, else point for point.
 */
#include "dxf/write/curve_writing.hpp"

#include "dxf/write/arc_fit/fit_arcs.hpp"

namespace dxfclean::dxf {

std::vector<ArcVertex> shaped_vertices(const Path& path, const CurveWriting& writing) {
    if (writing.fitting()) return fit_arcs(path, writing.fit_arcs);
    if (writing.arcs) return arc_vertices(path);
    std::vector<ArcVertex> out;
    out.reserve(path.points.size());
    for (const Point& p : path.points) out.push_back({p, 0.0});
    return out;
}

}  // namespace dxfclean::dxf
