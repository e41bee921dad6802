#pragma once
// How the DXF and SVG writers shape each path: as its points (the default), with the arcs import
// flattened found again (arc_runs.hpp), or rewritten as lines and arcs within a distance
// (arc_fit/fit_arcs.hpp), which wins over the arcs found again when both are asked for.

#include <cstddef>
#include <vector>

#include "dxf/write/arc_runs.hpp"
#include "model/geometry.hpp"

namespace dxfclean::dxf {

struct CurveWriting {
    bool arcs = false;
    double fit_arcs = 0;  // > 0: the distance of the fitting

    CurveWriting(bool arcs_found_again = false, double fit_distance = 0)  // NOLINT: from a flag
        : arcs(arcs_found_again), fit_arcs(fit_distance) {}
    bool fitting() const { return fit_arcs > 0; }
    bool with_bulges() const { return arcs || fitting(); }
};

// The vertices (with bulges) written for a path of at least 2 points.
std::vector<ArcVertex> shaped_vertices(const Path& path, const CurveWriting& writing);

// The vertices of the paths a writer wrote (those of at least 2 points): as held, and as written.
struct VertexCounts {
    std::size_t before = 0, after = 0;
};

}  // namespace dxfclean::dxf
