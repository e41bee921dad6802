#pragma once
// The report "run --report FILE.json" writes: what the steps did and what they left,
//   {"input": IN, "output": OUT, "ok": true, "steps": [...], "paths": 34, "closed": 30,
//    "open": 4, "overlaps": 2, "tolerance": 0.05, "gap": 2, "unit": "mm",
//    "fit_arcs": {"distance": 0.01, "vertices_before": 5120, "vertices_after": 812}}
// with "error" after "ok" when something failed, the drawing's counts and the settings only once
// it was read, "overlaps" null until overlap detection ran, "unit" only for a DXF input that
// states one and "fit_arcs" only with --fit-arcs once a DXF OUT was written.

#include <cstddef>
#include <optional>
#include <string>

#include "cleanup/clean_report.hpp"
#include "cleanup/clean_settings.hpp"
#include "cli/report_text.hpp"
#include "dxf/import/import.hpp"
#include "dxf/write/curve_writing.hpp"

namespace dxfclean::cli {

struct RunReport {
    std::string input, output;
    cleanup::CleanReport run;           // the steps, and whether and how the command failed
    std::optional<PathCounts> drawing;  // as the steps left it, once read
    std::optional<std::size_t> overlaps;
    // What the steps worked with, once the drawing was read: the tolerance of passes 1 to 4 (the
    // given one, or the one derived from the drawing as read), the gap of pass 5, the unit of a
    // DXF input ("mm", ...; empty when it has none).
    std::optional<double> tolerance;
    double gap = cleanup::default_gap;
    std::string unit;
    // With --fit-arcs and a DXF OUT written: the distance and the vertices.
    double fit_arcs = 0;
    std::optional<dxf::VertexCounts> fitted;
    // Entities left out as hidden and paths left out by --layers/--exclude-layers, by layer;
    // named in the report only where there are some.
    dxf::LayerCounts hidden, excluded;
};

std::string run_report_json(const RunReport& report);

// Replaces `path` in one step. Throws dxfclean::Error "cannot write <path>: <reason>".
void write_run_report(const std::string& path, const RunReport& report);

}  // namespace dxfclean::cli
