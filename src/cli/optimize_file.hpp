#pragma once
// The optimisation of one file as "optimize" does it: import, the six pass steps, overlap
// detection with the extents from before the run, save.

#include <optional>
#include <string>
#include <vector>

#include "cleanup/clean_report.hpp"
#include "cli/clean_options.hpp"
#include "cli/optimize_plan.hpp"
#include "cli/ordered_capture.hpp"
#include "cli/output_claims.hpp"
#include "cli/report_text.hpp"
#include "dxf/import/import.hpp"

namespace dxfclean::cli {

struct FileOutcome {
    PlannedFile file;
    OrderedCapture log;  // console output of the import and the run, in order
    bool ok = false;
    std::string error;  // when not ok
    std::vector<std::string> written;  // the outputs written so far
    std::size_t paths_before = 0;
    dxf::IgnoredCounts ignored;  // the entity types import left out
    dxf::LayerCounts hidden;     // entities left out as hidden, by layer
    dxf::LayerCounts excluded;   // paths left out by --layers and --exclude-layers, by layer
    // With --require-closed=PATTERN: the open paths and overlaps on the matching layers alone
    // (overlaps: none when detection failed).
    std::optional<std::size_t> checked_open;
    std::optional<std::size_t> checked_overlaps;
    PathCounts after;
    std::optional<std::size_t> overlaps;  // none when overlap detection failed
    std::string overlap_error;
    double seconds = 0;
    std::optional<cleanup::CleanReport> report;  // once the pass steps ran
    // What the run worked with: the tolerance passes 1 to 4 started from (the given one, or the
    // one derived from the drawing as read; nothing until it was read), the largest gap, and the
    // drawing's length unit ("mm", ...; empty when it has none).
    std::optional<double> tolerance;
    double gap = cleanup::default_gap;
    std::string unit;
    // With --fit-arcs, once a DXF or SVG output was written: its distance and the vertices.
    double fit_arcs = 0;
    std::optional<dxf::VertexCounts> fitted;
};

// Works on file `index` of the plan. Never throws. A file whose import or pass steps fail is not
// saved; a file whose rival took the output names is not even imported. Meant to run on a worker
// thread: all console output of the work goes to the outcome's log.
// `options` set the tolerance, the gap and whether DXF and SVG outputs write arcs.
FileOutcome optimize_file(const PlannedFile& file, std::size_t index, OutputClaims& claims,
                          const CleanOptions& options = {});

// Saved with neither open paths nor overlaps left; overlaps that could not be counted count as
// left, since nothing then shows the drawing is clean.
bool closes_completely(const FileOutcome& outcome);

}  // namespace dxfclean::cli
