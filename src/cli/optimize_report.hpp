#pragma once
// The per-file lines of "optimize": text for people, or one JSON object per line.

#include <string>

#include "cli/optimize_file.hpp"
#include "cli/optimize_plan.hpp"

namespace dxfclean::cli {

// "<source>: paths 120 -> 34 (closed 30, open 4), overlaps 2, 0.532 s -> <output>", or
// "<source>: failed: <problem>".
std::string outcome_text(const FileOutcome& outcome);

// {"file": ..., "ok": true, "output": ..., "paths_before": ..., "paths_after": ..., "closed": ...,
//  "open": ..., "overlaps": ..., "seconds": ..., "steps": [...], "tolerance": ..., "gap": ...,
//  "unit": "mm", "ignored": {"TEXT": 12}} or {"file": ..., "ok": false, "error": ..., "seconds":
//  ...}, with "steps" when the pass steps ran, the settings once the drawing was read ("unit" only
//  when it has one) and "ignored" (the entity types import left out) when the file was done.
std::string outcome_json(const FileOutcome& outcome);

std::string skipped_text(const Plan::Skipped& skipped);
std::string skipped_json(const Plan::Skipped& skipped);

// Prints the outcome's captured console output and its line (failures on the error stream). In
// JSON mode standard output carries only the JSON lines.
void emit_outcome(const FileOutcome& outcome, bool json);

}  // namespace dxfclean::cli
