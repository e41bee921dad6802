#pragma once
// DXF export: a PathList as a new DXF R2010 file of LINEs and LWPOLYLINEs.

#include <cstdint>
#include <string>

#include "dxf/write/curve_writing.hpp"
#include "model/geometry.hpp"
#include "model/styles.hpp"

namespace dxfclean::dxf {

// Writes `paths` to `filepath`: nothing for a path of fewer than 2 points, a LINE for an open path
// of exactly 2 points, an LWPOLYLINE for every other path. The file is written to a temporary
// file in the target folder and renamed over the target, so a failure never damages an existing
// file. Throws dxfclean::Error with a message naming the file and the problem. The header states
// the length unit of the drawing's source (`insunits`, its $INSUNITS code; see written_insunits).
// With `writing.arcs`, an LWPOLYLINE writes the arcs found in its path as bulges (see
// write/arc_runs.hpp), every vertex it keeps a point of the path; with `writing.fit_arcs`, its
// path fitted with lines and arcs within that distance (write/arc_fit/fit_arcs.hpp). Returns the
// vertices of the paths written, as held and as written.
// With `layers` (the drawing's table), each entity goes on its path's layer: the LAYER table
// holds "0" and every layer written, each with its colour, and an entity whose colour is not its
// layer's carries its own (62, or 420 for a true colour). Without, every entity is on layer "0"
// in the writer's default colour.
VertexCounts export2dxf(const std::string& filepath, const PathList& paths,
                        std::int64_t insunits = 4, const CurveWriting& writing = {},
                        const DrawingStyles* layers = nullptr);

}  // namespace dxfclean::dxf
