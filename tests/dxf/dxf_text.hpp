/*
 * Builds DXF text in memory from group code and value pairs, so that a test can state a drawing in
 * a few calls, and runs it through the importer. The entity builders return bare tag text, which
 * is concatenated into a block body or into the entities handed to file(); that function adds the
 * sections and the closing EOF. The builders check nothing, so malformed drawings can be made the
 * same way.
 */
#pragma once
// Small DXF texts for the reader and import tests, and a way to import them with the console
// captured.

#include <charconv>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/console.hpp"
#include "dxf/import/import.hpp"
#include "model/geometry.hpp"

namespace dxftest {

using Tags = std::vector<std::pair<int, std::string>>;

// Tags in ASCII form, one "code\nvalue\n" pair each.
inline std::string ascii(const Tags& tags) {
    std::string out;
    for (const auto& [code, value] : tags) out += std::to_string(code) + "\n" + value + "\n";
    return out;
}

// The body has to be empty or end in a newline, because the group code of ENDSEC follows it
// directly.
inline std::string section(std::string_view name, std::string_view body) {
    return "0\nSECTION\n2\n" + std::string(name) + "\n" + std::string(body) + "0\nENDSEC\n";
}

inline std::string header(std::string_view acadver, std::string_view codepage) {
    return section("HEADER", ascii({{9, "$ACADVER"},
                                    {1, std::string(acadver)},
                                    {9, "$DWGCODEPAGE"},
                                    {3, std::string(codepage)}}));
}

inline std::string block(std::string_view name, std::string_view body,
                         std::string_view base = "0") {
    // One base text serves as both x and y, so the base point lies on the diagonal.
    return ascii({{0, "BLOCK"},
                  {2, std::string(name)},
                  {70, "0"},
                  {10, std::string(base)},
                  {20, std::string(base)},
                  {3, std::string(name)}}) +
           std::string(body) + ascii({{0, "ENDBLK"}});
}

// A file of an optional header, the blocks (when any) and the entities.
inline std::string file(std::string_view entities, std::string_view blocks = "",
                        std::string_view head = "") {
    std::string out(head);
    if (!blocks.empty()) out += section("BLOCKS", blocks);
    return out + section("ENTITIES", entities) + "0\nEOF\n";
}

inline std::string num(double v) {
    char buf[32];
    // The shortest text that reads back as the same double, at most 24 characters, as in
    // -1.7976931348623157e+308. to_chars writes no terminator, hence the end pointer.
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

inline std::string line(double x1, double y1, double x2, double y2) {
    return ascii({{0, "LINE"},
                  {8, "0"},
                  {10, num(x1)},
                  {20, num(y1)},
                  {30, "0"},
                  {11, num(x2)},
                  {21, num(y2)},
                  {31, "0"}});
}

// Coordinates are text, so a test can also write an unreadable one such as "x". The per_vertex
// tags are repeated after every vertex.
inline std::string lwpolyline(const std::vector<std::pair<std::string, std::string>>& vertices,
                              int flags = 0, const Tags& per_vertex = {}) {
    Tags tags{{0, "LWPOLYLINE"},
              {8, "0"},
              {90, std::to_string(vertices.size())},
              {70, std::to_string(flags)}};
    for (const auto& [x, y] : vertices) {
        tags.push_back({10, x});
        tags.push_back({20, y});
        tags.insert(tags.end(), per_vertex.begin(), per_vertex.end());
    }
    return ascii(tags);
}

inline std::string insert(std::string_view name, const Tags& extra = {}) {
    Tags tags{{0, "INSERT"}, {8, "0"}, {2, std::string(name)}};
    tags.insert(tags.end(), extra.begin(), extra.end());
    return ascii(tags);
}

struct Imported {
    dxfclean::PathList paths;
    std::string lines;
    std::string traces;
};

inline Imported import(std::string_view bytes, const std::string& name = "t.dxf",
                       const dxfclean::dxf::ImportLimits& limits = {}) {
    // Has to exist before parse_bytes runs, or the messages printed there would not be collected.
    dxfclean::console::Capture capture;
    Imported out;
    out.paths = dxfclean::dxf::parse_bytes(bytes, name, limits);
    out.lines = capture.lines();
    out.traces = capture.traces();
    return out;
}

// The console lines of an import that went through without an error.
inline std::string clean_lines(const std::string& name, std::size_t paths) {
    // Compared as a whole, so any further console line makes a test fail.
    return "DXF監査: auditor.repair()を呼び出し\nparse: " + name +
           " → パス数=" + std::to_string(paths) + "\n";
}

}  // namespace dxftest
