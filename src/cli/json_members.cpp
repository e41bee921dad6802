/*
 * Appends "name": value pairs to the text of a JSON object whose opening brace the caller has
 * already written and whose closing brace it adds itself. The value writers go through add_member,
 * which picks the separator from the last character of the text, so no count of members is kept.
 * Nested objects grow in the same string: a writer appends a brace, adds members, then closes it.
 */
#include "cli/json_members.hpp"

#include "json/json_io.hpp"

namespace dxfclean::cli {

void add_member(std::string& out, std::string_view name) {
    // After `{` nothing is put in front; after `{"ok": true` the last character is `e`, so a comma
    // comes first. An empty text gets the comma too, so the brace must be there before the first
    // member.
    out += !out.empty() && out.back() == '{' ? "" : ", ";
    dxf::append_json_string(out, name);
    out += ": ";
}

void add_string(std::string& out, std::string_view name, std::string_view value) {
    add_member(out, name);
    dxf::append_json_string(out, value);
}

void add_count(std::string& out, std::string_view name, std::size_t value) {
    add_member(out, name);
    out += std::to_string(value);
}

void add_number(std::string& out, std::string_view name, double value) {
    add_member(out, name);
    dxf::append_json_number(out, value);
}

void add_bool(std::string& out, std::string_view name, bool value) {
    add_member(out, name);
    out += value ? "true" : "false";
}

void add_settings(std::string& out, double tolerance, double gap, std::string_view unit) {
    add_number(out, "tolerance", tolerance);
    add_number(out, "gap", gap);
    if (!unit.empty()) add_string(out, "unit", unit);
}

void add_fit_arcs(std::string& out, double distance, const dxf::VertexCounts& counts) {
    add_member(out, "fit_arcs");
    out += '{';
    add_number(out, "distance", distance);
    add_count(out, "vertices_before", counts.before);
    add_count(out, "vertices_after", counts.after);
    out += '}';
}

void add_ignored(std::string& out, const dxf::IgnoredCounts& ignored) {
    add_member(out, "ignored");
    out += '{';
    // Without entries the member is still written, as an empty object.
    for (const auto& [type, count] : ignored) add_count(out, type, count);
    out += '}';
}

void add_layer_counts(std::string& out, std::string_view name, const dxf::LayerCounts& counts) {
    add_member(out, name);
    out += '{';
    for (const auto& [layer, count] : counts) add_count(out, layer, count);
    out += '}';
}

void add_travel(std::string& out, double before, double after) {
    add_member(out, "travel");
    out += '{';
    add_number(out, "before", before);
    add_number(out, "after", after);
    out += '}';
}

}  // namespace dxfclean::cli
