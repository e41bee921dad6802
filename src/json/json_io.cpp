/*
 * Converts drawings between JSON text and JsonDrawing. Parsing goes down from the drawing to
 * paths, points and colours with one JsonCursor passed along, filling the final vectors directly
 * and registering layers and styles in the drawing's own DrawingStyles, so a path's style number
 * has meaning only together with that table. Members may come in any order, unknown ones are
 * skipped, and repeated known ones are errors. Writing uses one formatter for both strings and
 * files, which differ only in the size of the pieces they ask for.
 */
#include "json/json_io.hpp"

#include <charconv>
#include <cmath>

#include "common/error.hpp"
#include "dxf/import/entity_style.hpp"
#include "json/json_cursor.hpp"
#include "dxf/read/file_bytes.hpp"
#include "dxf/write/dxf_writer_file.hpp"

namespace dxfclean::dxf {
namespace {

// Exactly two numbers: a third coordinate fails at the closing bracket.
Point read_point(JsonCursor& in) {
    in.expect('[', "to open a point [x, y]");
    Point p;
    p.x = in.read_number("the x coordinate of a point");
    in.expect(',', "after the x coordinate of a point");
    p.y = in.read_number("the y coordinate of a point");
    in.expect(']', "after the y coordinate (a point is [x, y])");
    return p;
}

std::vector<Point> read_points(JsonCursor& in) {
    std::vector<Point> points;
    in.expect('[', "to open the list of points");
    // An empty list is valid; the loop below would demand a first point.
    if (in.consume(']')) return points;
    do {
        points.push_back(read_point(in));
    } while (in.next_or_close(']', "after a point"));
    return points;
}

// Fails on a member name seen before in the same object.
void check_first(JsonCursor& in, bool& seen, const std::string& key) {
    if (seen) in.fail("duplicate member \"" + key + "\"");
    seen = true;
}

// Gives -1 for anything that is not a hex digit, in either case.
int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// 1..255 or "#rrggbb".
Color read_color(JsonCursor& in) {
    if (in.peek() == '"') {
        const std::string text = in.read_string("a colour");
        std::uint32_t rgb = 0;
        bool ok = text.size() == 7 && text[0] == '#';
        // Stops at the first bad digit. Each digit shifts the value by four bits, so "#ff8000"
        // ends as 0xff8000.
        for (std::size_t i = 1; ok && i < text.size(); ++i) {
            const int d = hex_digit(text[i]);
            ok = d >= 0;
            rgb = rgb << 4 | static_cast<std::uint32_t>(d < 0 ? 0 : d);
        }
        if (!ok) in.fail("\"color\" must be a number 1 to 255 or \"#rrggbb\", not \"" + text + "\"");
        return Color::rgb(rgb);
    }
    const double value = in.read_number("a colour: a number 1 to 255 or \"#rrggbb\"");
    // Checked before the cast to an integer: 0, 256 and 2.5 are all refused.
    if (!(value >= 1 && value <= 255) || value != std::floor(value))
        in.fail("\"color\" must be a number 1 to 255 or \"#rrggbb\"");
    return Color::index(static_cast<std::uint32_t>(value));
}

// The style of a path on `layer_name` (nullptr: layer "0") in `color` (nullptr: 7).
std::uint32_t style_for(DrawingStyles& styles, const std::string* layer_name, const Color* color) {
    const Color c = color ? *color : Color{};
    std::uint32_t layer = 0;
    if (layer_name) {
        const std::string key = layer_key(*layer_name);
        layer = styles.find_layer(key);
        // The first path on a layer gives it its name and colour. Later paths whose names have the
        // same key share that layer, while their own colour still goes into their style.
        if (layer == DrawingStyles::none) layer = styles.add_layer(key, Layer{*layer_name, c});
    }
    return styles.style_of(layer, c);
}

// Needs only "points", which may be an empty list. The has_ flags catch duplicates and also tell
// an absent layer or colour from one that was given, so an empty layer name is not mistaken for a
// missing one.
Path read_path(JsonCursor& in, DrawingStyles& styles) {
    Path path;
    bool has_points = false, has_closed = false, has_layer = false, has_color = false;
    std::string layer;
    Color color;
    in.expect('{', "to open a path object");
    if (!in.consume('}')) {
        do {
            const std::string key = in.read_string("a member name in quotes");
            in.expect(':', "after a member name");
            if (key == "points") {
                check_first(in, has_points, key);
                path.points = read_points(in);
            } else if (key == "closed") {
                check_first(in, has_closed, key);
                path.closed = in.read_bool("true or false for \"closed\"");
            } else if (key == "layer") {
                check_first(in, has_layer, key);
                layer = in.read_string("the layer name in quotes");
            } else if (key == "color") {
                check_first(in, has_color, key);
                color = read_color(in);
            } else {
                // The value must still be read past, or its text would be taken for the next
                // member.
                in.skip_value();
            }
        } while (in.next_or_close('}', "after a member of a path"));
    }
    if (!has_points) in.fail("a path has no \"points\"");
    // Has to wait for the end of the object, since "color" may come before or after "layer" and a
    // new layer needs both.
    path.style = style_for(styles, has_layer ? &layer : nullptr, has_color ? &color : nullptr);
    return path;
}

PathList read_paths(JsonCursor& in, DrawingStyles& styles) {
    PathList paths;
    in.expect('[', "to open the list of paths");
    if (in.consume(']')) return paths;
    do {
        paths.push_back(read_path(in, styles));
    } while (in.next_or_close(']', "after a path"));
    return paths;
}

// Each overlap is a pair of points, [[0, 0], [5, 0]] for a span five units long.
std::vector<OverlapSpan> read_overlaps(JsonCursor& in) {
    std::vector<OverlapSpan> spans;
    in.expect('[', "to open the list of overlaps");
    if (in.consume(']')) return spans;
    do {
        in.expect('[', "to open an overlap [[x, y], [x, y]]");
        OverlapSpan span;
        span.start = read_point(in);
        in.expect(',', "after the start point of an overlap");
        span.end = read_point(in);
        in.expect(']', "after the end point of an overlap");
        spans.push_back(span);
    } while (in.next_or_close(']', "after an overlap"));
    return spans;
}

// Writes the two forms that read_color accepts: a bare number for an index, a quoted "#rrggbb" for
// a true colour.
void append_color(std::string& out, Color color) {
    if (!color.is_true) {
        out += std::to_string(color.value);
        return;
    }
    static constexpr char hex[] = "0123456789abcdef";
    out += "\"#";
    // Six digits from the highest down, so leading zeros stay: 0x00ff80 gives 00ff80.
    for (int shift = 20; shift >= 0; shift -= 4) out += hex[(color.value >> shift) & 0xF];
    out += '"';
}

void append_point(std::string& out, const Point& p) {
    out += '[';
    append_json_number(out, p.x);
    out += ", ";
    append_json_number(out, p.y);
    out += ']';
}

}  // namespace

// A missing "overlaps" leaves drawing.overlaps unset, while an empty list sets it to an empty
// vector; format_in_pieces keeps that difference when writing. "paths" is required but may be
// empty.
JsonDrawing parse_json_drawing(std::string_view text, const std::string& source_name) {
    JsonCursor in(text, source_name);
    JsonDrawing drawing;
    bool has_paths = false, has_overlaps = false;
    in.expect('{', "at the start of the drawing");
    if (!in.consume('}')) {
        do {
            const std::string key = in.read_string("a member name in quotes");
            in.expect(':', "after a member name");
            if (key == "paths") {
                check_first(in, has_paths, key);
                drawing.paths = read_paths(in, drawing.styles);
            } else if (key == "overlaps") {
                check_first(in, has_overlaps, key);
                drawing.overlaps = read_overlaps(in);
            } else {
                in.skip_value();
            }
        } while (in.next_or_close('}', "after a member of the drawing"));
    }
    if (!has_paths) in.fail("the drawing has no \"paths\"");
    // Anything but blanks after the closing brace is an error, such as a second drawing.
    in.expect_end();
    return drawing;
}

namespace {

// The text of a drawing, handed to flush(text) in pieces of about `piece` bytes or more (each
// ends with a whole path), so that a large drawing is written without first holding all of its
// text.
template <class Flush>
void format_in_pieces(const JsonDrawing& drawing, std::size_t piece, Flush&& flush) {
    std::string out = "{\"paths\": [";
    for (std::size_t i = 0; i < drawing.paths.size(); ++i) {
        const Path& path = drawing.paths[i];
        // The separator goes before a path instead of after it, so a piece may end behind any path
        // without knowing whether another follows.
        out += i == 0 ? "\n" : ",\n";
        out += "{\"points\": [";
        for (std::size_t k = 0; k < path.points.size(); ++k) {
            if (k > 0) out += ", ";
            append_point(out, path.points[k]);
        }
        out += path.closed ? "], \"closed\": true, \"layer\": " : "], \"closed\": false, \"layer\": ";
        // path.style must come from this drawing's own styles; paths taken from another drawing
        // need their styles translated first.
        const Style& style = drawing.styles.style(path.style);
        append_json_string(out, drawing.styles.layers()[style.layer].name);
        out += ", \"color\": ";
        append_color(out, style.color);
        out += '}';
        // Tested only after a whole path, so a piece can exceed `piece` by up to the length of
        // that path.
        if (out.size() >= piece) {
            flush(out);
            out.clear();
        }
    }
    out += drawing.paths.empty() ? "]" : "\n]";
    if (drawing.overlaps) {
        out += ",\n\"overlaps\": [";
        for (std::size_t i = 0; i < drawing.overlaps->size(); ++i) {
            out += i == 0 ? "\n[" : ",\n[";
            append_point(out, (*drawing.overlaps)[i].start);
            out += ", ";
            append_point(out, (*drawing.overlaps)[i].end);
            out += ']';
        }
        out += drawing.overlaps->empty() ? "]" : "\n]";
    }
    out += "}\n";
    // Runs even for an empty drawing and carries the closing brackets, so flush is called at least
    // once.
    flush(out);
}

}  // namespace

std::string format_json_drawing(const JsonDrawing& drawing) {
    std::string text;
    // No text reaches this size, so flush is called just once, at the end. The swap relies on
    // that: a second call would replace the first piece instead of adding to it.
    format_in_pieces(drawing, static_cast<std::size_t>(-1),
                     [&](std::string& piece) { text.swap(piece); });
    return text;
}

void append_json_string(std::string& out, std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    out += '"';
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            out += "\\u00";
            out += hex[u >> 4];
            out += hex[u & 0xF];
        } else {
            out += c;
        }
    }
    out += '"';
}

void append_json_number(std::string& out, double value) {
    // JSON has no notation for infinity or not-a-number, and read_number could not read one back.
    if (!std::isfinite(value)) throw Error("cannot write a coordinate that is not a finite number");
    char buf[32];
    // Without a precision, to_chars writes the shortest text that reads back to the same double,
    // and it ignores the locale.
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    if (ec != std::errc()) throw Error("cannot format a number");
    out.append(buf, end);
}

// The path doubles as the source name, so parse errors begin with it. `bytes` must live until
// parsing is done, because the cursor only views it.
JsonDrawing read_json_file(const std::string& path) {
    const ByteBuffer bytes = read_file_bytes(path);
    return parse_json_drawing(std::string_view(bytes.data(), bytes.size()), path);
}

void write_json_file(const std::string& path, const JsonDrawing& drawing) {
    ReplacingFile file(path);
    // Pieces of about 1 MiB bound the text held in memory, apart from a single path that is
    // longer.
    format_in_pieces(drawing, std::size_t{1} << 20, [&](std::string& piece) { file.write(piece); });
    // Reached only when every piece was formatted and written; a coordinate that is not finite
    // throws before this.
    file.commit();
}

}  // namespace dxfclean::dxf
