#pragma once
// Members of the JSON objects the tool writes, appended to the text of the object so far (its
// opening brace included): {"file": "a.dxf", "ok": true, "paths": 12}. A comma goes before every
// member but the first.

#include <cstddef>
#include <string>
#include <string_view>

#include "dxf/import/import.hpp"
#include "dxf/write/curve_writing.hpp"

namespace dxfclean::cli {

// `"name": `, ready for the value.
void add_member(std::string& out, std::string_view name);

void add_string(std::string& out, std::string_view name, std::string_view value);
void add_count(std::string& out, std::string_view name, std::size_t value);
void add_number(std::string& out, std::string_view name, double value);
void add_bool(std::string& out, std::string_view name, bool value);
// "ignored": {"TEXT": 12, "HATCH": 3}, the entity types import left out.
void add_ignored(std::string& out, const dxf::IgnoredCounts& ignored);

// "hidden": {"construction": 7}: counts by layer.
void add_layer_counts(std::string& out, std::string_view name, const dxf::LayerCounts& counts);

// "travel": {"before": 5893.2, "after": 1300.5}, the rapid moves of the step "order".
void add_travel(std::string& out, double before, double after);

// "fit_arcs": {"distance": 0.01, "vertices_before": 5120, "vertices_after": 812}, what fitting
// paths with lines and arcs did to the vertices written.
void add_fit_arcs(std::string& out, double distance, const dxf::VertexCounts& counts);

// "tolerance", "gap" and, when `unit` is not empty, "unit": what a run worked with.
void add_settings(std::string& out, double tolerance, double gap, std::string_view unit);

}  // namespace dxfclean::cli
