/*
 * Builds an SVG document in a string and hands it on in pieces of about kChunk bytes. The viewBox
 * stands in the header, so write_svg goes through all paths before it writes the first one: it
 * fits arcs if asked to, counts vertices and takes the bounding box. Then it writes the paths in
 * the order written_order gives, opening and closing layer groups as it goes. write_svg_file runs
 * the same code into a file that is committed only once the whole document has been written.
 */
#include "dxf/write/svg_writer.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "common/error.hpp"
#include "dxf/write/arc_runs.hpp"
#include "dxf/write/dxf_writer_file.hpp"

namespace dxfclean::dxf {
namespace {

constexpr std::size_t kChunk = 1 << 20;
constexpr double kStrokeMillimetres = 0.1;  // a hairline, as laser software expects

// Shortest text that reads back as the same value, without the ".0" that format_real adds. The
// test comes first because to_chars would write "inf" or "nan" into the document.
void append_number(std::string& out, double value) {
    if (!std::isfinite(value)) throw Error("a coordinate is not a finite number");
    char buf[32];
    out.append(buf, std::to_chars(buf, buf + sizeof buf, value).ptr);
}

// The box, the vertex counts and the output all leave out paths by this one test, so they agree on
// what is in the drawing.
bool drawn(const Path& path) {
    return path.points.size() >= 2;
}

// The viewBox in drawing units: the bounding box of the drawn paths. A side of length zero (a
// drawing that is one straight axis-parallel line, or nothing) becomes one unit about the
// drawing, since a viewBox without area shows nothing.
struct Frame {
    double x = 0, y = 0, width = 1, height = 1;
    double flip = 1;  // the group maps y to flip - y, keeping the box where it is
};

Frame frame_of_box(double minx, double miny, double maxx, double maxy);

// With no drawn path the limits stay 0, and frame_of_box makes of them a unit square about the
// origin, from -0.5 to 0.5 on both axes.
Frame frame_of(const PathList& paths) {
    bool any = false;
    double minx = 0, miny = 0, maxx = 0, maxy = 0;
    for (const Path& path : paths) {
        if (!drawn(path)) continue;
        for (const Point& p : path.points) {
            // Tested for each point, since std::min and std::max keep the old limit when compared
            // with a NaN and would let it pass unnoticed.
            if (!std::isfinite(p.x) || !std::isfinite(p.y))
                throw Error("a coordinate is not a finite number");
            if (!any) {
                minx = maxx = p.x;
                miny = maxy = p.y;
                any = true;
            }
            minx = std::min(minx, p.x);
            maxx = std::max(maxx, p.x);
            miny = std::min(miny, p.y);
            maxy = std::max(maxy, p.y);
        }
    }
    return frame_of_box(minx, miny, maxx, maxy);
}

// With arcs the box also holds what the arcs bulge out beyond the points.
Frame frame_of_arcs(const PathList& paths, const std::vector<std::vector<ArcVertex>>& shaped) {
    const Frame points_only = frame_of(paths);  // also refuses coordinates that are not finite
    bool any = false;
    Point lo, hi;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const std::vector<ArcVertex>& v = shaped[i];
        // Paths that are not drawn have an empty entry here; write_svg fills in only the others.
        if (v.empty()) continue;
        // The box starts at a vertex of the drawing, because whatever point it starts from stays
        // inside it.
        if (!any) lo = hi = v[0].p, any = true;
        const std::size_t n = v.size();
        for (std::size_t k = 0; k < n; ++k) {
            // The last vertex has a stretch only in a closed path, where the index wraps round to
            // vertex 0. A bulge belongs to the stretch that leaves its vertex.
            if (k + 1 == n && !paths[i].closed) break;
            grow_by_stretch(v[k].p, v[(k + 1) % n].p, v[k].bulge, lo, hi);
        }
    }
    return any ? frame_of_box(lo.x, lo.y, hi.x, hi.y) : points_only;
}

Frame frame_of_box(double minx, double miny, double maxx, double maxy) {
    // The last value is flip. For y from 2 to 10 it is 12, so 2 goes to 10 and 10 to 2: the
    // drawing is mirrored within its own box and the viewBox needs no change.
    Frame frame{minx, miny, maxx - minx, maxy - miny, miny + maxy};
    if (frame.width == 0) {
        frame.x -= 0.5;
        frame.width = 1;
    }
    // flip stays as computed: for a horizontal line at y = 3 it is 6, which maps 3 to itself, in
    // the middle of the widened box from 2.5 to 3.5.
    if (frame.height == 0) {
        frame.y -= 0.5;
        frame.height = 1;
    }
    // Finite limits can still overflow here: from -1e308 to 1e308 the width is infinite.
    if (!std::isfinite(frame.width) || !std::isfinite(frame.height) || !std::isfinite(frame.flip))
        throw Error("the drawing is too large for an SVG viewBox");
    return frame;
}

void append_length(std::string& out, const char* name, double millimetres) {
    // A finite side may overflow once multiplied by the unit's length, so the product is tested
    // again, with a message that names the unit.
    if (!std::isfinite(millimetres)) throw Error("the drawing is too large for its unit");
    out += ' ';
    out += name;
    out += "=\"";
    append_number(out, millimetres);
    out += "mm\"";
}

// Leaves the svg element and the flipping group open; write_svg closes both at the end. The
// inkscape prefix is declared whenever layer groups follow, as their attributes are not
// well-formed XML without it.
void append_header(std::string& out, const Frame& frame, double mm_per_unit, bool layers) {
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n";
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\"";
    if (layers) out += " xmlns:inkscape=\"http://www.inkscape.org/namespaces/inkscape\"";
    append_length(out, "width", frame.width * mm_per_unit);
    append_length(out, "height", frame.height * mm_per_unit);
    out += " viewBox=\"";
    append_number(out, frame.x);
    out += ' ';
    append_number(out, frame.y);
    out += ' ';
    append_number(out, frame.width);
    out += ' ';
    append_number(out, frame.height);
    out += "\">\n<g transform=\"matrix(1 0 0 -1 0 ";
    append_number(out, frame.flip);
    out += ")\" stroke-width=\"";
    // Stroke widths are in drawing units, which the viewBox scales to millimetres. With inches,
    // 25.4 mm per unit, the hairline is 0.1 / 25.4, about 0.0039 units.
    append_number(out, kStrokeMillimetres / mm_per_unit);
    out += "\" stroke-linejoin=\"round\" stroke-linecap=\"round\">\n";
}

// The same with the arcs found in the path as arc commands ("A r r 0 0 sweep x y"; sweep 1 is
// counter-clockwise in the drawing's y-up coordinates, which the group's transform keeps).
void append_arc_path(std::string& out, const Path& path, const std::vector<ArcVertex>& vertices,
                     std::string_view stroke) {
    out += "<path fill=\"none\" stroke=\"";
    out += stroke;
    out += "\" d=\"";
    const std::size_t n = vertices.size();
    // Appends the stretch between two vertices, shaped by the bulge of the one it leaves. The pen
    // must already be at `from`, as both commands name only their end point.
    const auto stretch_to = [&](std::size_t from, std::size_t to) {
        const double bulge = vertices[from].bulge;
        const Point& p = vertices[to].p;
        if (bulge == 0) {
            out += 'L';
        } else {
            const Point& q = vertices[from].p;
            const double chord = std::hypot(p.x - q.x, p.y - q.y);
            // The bulge is the tangent of a quarter of the arc's angle. A half circle has bulge 1,
            // so a chord of 10 gives 10 * 2 / 4 = 5, half the chord.
            const double r = chord * (1 + bulge * bulge) / (4 * std::abs(bulge));
            out += 'A';
            append_number(out, r);
            out += ' ';
            append_number(out, r);
            // The second 0 is the large-arc flag, which picks the arc of at most half a circle, so
            // it fits bulges from -1 to 1.
            out += bulge > 0 ? " 0 0 1 " : " 0 0 0 ";
        }
        append_number(out, p.x);
        out += ' ';
        append_number(out, p.y);
    };
    out += 'M';
    append_number(out, vertices[0].p.x);
    out += ' ';
    append_number(out, vertices[0].p.y);
    for (std::size_t k = 1; k < n; ++k) stretch_to(k - 1, k);
    if (path.closed) {
        // "Z" draws a straight closing side by itself. An arc has to be written out back to vertex
        // 0 first; "Z" then only joins the ends.
        if (vertices[n - 1].bulge != 0) stretch_to(n - 1, 0);
        out += 'Z';
    }
    out += "\"/>\n";
}

void append_path(std::string& out, const Path& path, std::string_view stroke) {
    out += "<path fill=\"none\" stroke=\"";
    out += stroke;
    out += "\" d=\"";
    // The first point gets "M" and the later ones "L", as in "M0 0L10 0L10 5Z". The letter also
    // separates a point from the number before it.
    char command = 'M';
    for (const Point& p : path.points) {
        out += command;
        append_number(out, p.x);
        out += ' ';
        append_number(out, p.y);
        command = 'L';
    }
    if (path.closed) out += 'Z';
    out += "\"/>\n";
}

// "#rrggbb" of a path: closed black and open red, or with layers its own colour.
std::string stroke_of(const Path& path, const DrawingStyles* layers) {
    if (!layers) return path.closed ? "#000000" : "#ff0000";
    const Color color = layers->color_of(path);
    // Only the indexed colour 7 turns black; a true colour keeps its RGB value whatever that is.
    const std::uint32_t rgb = !color.is_true && color.value == 7 ? 0 : color.to_rgb();
    static constexpr char hex[] = "0123456789abcdef";
    std::string out = "#";
    // Takes four bits at a time from the top of the 24, so 0xff8000 becomes "#ff8000" with its
    // leading zeros kept in other colours.
    for (int shift = 20; shift >= 0; shift -= 4) out += hex[(rgb >> shift) & 0xF];
    return out;
}

// Makes a layer name fit for an attribute value, where a raw quote would end it early. Other bytes
// pass unchanged, so UTF-8 sequences stay whole.
void append_escaped(std::string& out, std::string_view text) {
    for (const char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            default: out += c;
        }
    }
}

// The paths in the order they are written: with layers, grouped by layer in the order of each
// layer's first path; `group_starts` gets the position where each group begins.
std::vector<std::size_t> written_order(const PathList& paths, const DrawingStyles* layers,
                                       std::vector<std::size_t>& group_starts) {
    std::vector<std::size_t> order;
    // Without layers the order is that of the list, undrawn paths included, and group_starts stays
    // empty, so the caller opens no group.
    if (!layers) {
        order.resize(paths.size());
        for (std::size_t i = 0; i < paths.size(); ++i) order[i] = i;
        return order;
    }
    // slot gives each layer's position in groups, UINT32_MAX until its first drawn path. Paths on
    // layers 2, 0, 2 give the order 0, 2, 1 with groups starting at 0 and 2.
    std::vector<std::uint32_t> slot(layers->layers().size(), UINT32_MAX);
    std::vector<std::vector<std::size_t>> groups;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        // Dropped here and not just in the caller's loop, so that no group is made for a layer
        // without drawn paths and each group start falls on a path that gets written.
        if (!drawn(paths[i])) continue;
        const std::uint32_t layer = layers->layer_index(paths[i]);
        if (slot[layer] == UINT32_MAX) {
            slot[layer] = static_cast<std::uint32_t>(groups.size());
            groups.emplace_back();
        }
        groups[slot[layer]].push_back(i);
    }
    for (const auto& g : groups) {
        group_starts.push_back(order.size());
        order.insert(order.end(), g.begin(), g.end());
    }
    return order;
}

}  // namespace

VertexCounts write_svg(const PathList& paths, double millimetres_per_unit,
                       const std::function<void(std::string_view)>& out,
                       const CurveWriting& writing, const DrawingStyles* layers) {
    // Written as a negated comparison so that NaN is refused too.
    if (!(millimetres_per_unit > 0) || !std::isfinite(millimetres_per_unit))
        throw Error("the unit of the drawing has no positive length");
    const bool arcs = writing.with_bulges();
    VertexCounts counts;
    std::vector<std::vector<ArcVertex>> shaped;
    if (arcs) {
        // Refused before any fitting, as without arcs.
        frame_of(paths);
        // Runs parallel to paths, with empty entries for undrawn ones, so one index serves both
        // lists.
        shaped.resize(paths.size());
        for (std::size_t i = 0; i < paths.size(); ++i)
            if (drawn(paths[i])) shaped[i] = shaped_vertices(paths[i], writing);
    }
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (!drawn(paths[i])) continue;
        counts.before += paths[i].points.size();
        counts.after += arcs ? shaped[i].size() : paths[i].points.size();
    }
    std::string buffer;
    append_header(buffer, arcs ? frame_of_arcs(paths, shaped) : frame_of(paths),
                  millimetres_per_unit, layers != nullptr);
    std::vector<std::size_t> group_starts;
    const std::vector<std::size_t> order = written_order(paths, layers, group_starts);
    std::size_t next_group = 0;
    for (std::size_t at = 0; at < order.size(); ++at) {
        const std::size_t i = order[at];
        const Path& path = paths[i];
        if (!drawn(path)) continue;
        // group_starts holds positions in order, not path indices, hence the comparison with `at`.
        // After the increment next_group is also the group's number, so ids begin at "layer1".
        if (next_group < group_starts.size() && group_starts[next_group] == at) {
            if (next_group > 0) buffer += "</g>\n";
            ++next_group;
            buffer += "<g id=\"layer" + std::to_string(next_group) +
                      "\" inkscape:groupmode=\"layer\" inkscape:label=\"";
            append_escaped(buffer, layers->layer_of(path).name);
            buffer += "\">\n";
        }
        if (arcs)
            append_arc_path(buffer, path, shaped[i], stroke_of(path, layers));
        else
            append_path(buffer, path, stroke_of(path, layers));
        // Looked at only between whole path elements. The callback's view ends with the call, as
        // the buffer is cleared and filled again.
        if (buffer.size() >= kChunk) {
            out(buffer);
            buffer.clear();
        }
    }
    // The loop closes a group when the next one opens, which leaves the last one to close here.
    if (!group_starts.empty()) buffer += "</g>\n";
    buffer += "</g>\n</svg>\n";
    out(buffer);
    return counts;
}

VertexCounts write_svg_file(const std::string& filepath, const PathList& paths,
                            double millimetres_per_unit, const CurveWriting& writing,
                            const DrawingStyles* layers) {
    try {
        ReplacingFile file(filepath);
        const VertexCounts counts = write_svg(
            paths, millimetres_per_unit, [&file](std::string_view chunk) { file.write(chunk); },
            writing, layers);
        // Reached only if every piece was written; an exception on the way skips it.
        file.commit();
        return counts;
    } catch (const Error& e) {
        const std::string message = e.what();
        // A message that already begins this way is passed on as it is, so the prefix never
        // appears twice.
        if (message.rfind("cannot write ", 0) == 0) throw;
        throw Error("cannot write " + filepath + ": " + message);
    }
}

}  // namespace dxfclean::dxf
