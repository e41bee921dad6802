/*
 * Builds a synthetic DXF drawing in one growing string, tag by tag. generate_dxf_text writes the
 * header, the layer table and the block definitions, then adds parts to the ENTITIES section until
 * the string reaches the requested size. A single random generator is passed down through each
 * part, so adding, removing or reordering a draw changes everything generated after it. The binary
 * form is converted from the finished text.
 */
#include "support/dxf_file_generator.hpp"

#include <charconv>
#include <cmath>
#include <numbers>
#include <string_view>
#include <vector>

#include "support/binary_encoding.hpp"

namespace dxfclean::bench {
namespace {

constexpr double kPi = std::numbers::pi;

// splitmix64: the same numbers on every platform and standard library.
class Random {
  public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // The top 53 bits fill a double's mantissa, and scaling by 2^-53 gives a fraction from 0 up to
    // but not including 1.
    double uniform(double lo, double hi) {
        return lo + (hi - lo) * static_cast<double>(next() >> 11) * 0x1.0p-53;
    }
    // n must be positive, as zero would divide by zero; the result runs from 0 to n - 1.
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
    bool chance(double p) { return uniform(0, 1) < p; }

  private:
    std::uint64_t state_;
};

// Tags in ASCII form, numbers in their shortest exact form, entities with fresh handles.
class DxfText {
  public:
    std::string out;

    void tag(int code, std::string_view value) {
        append_int(code);
        out += '\n';
        out += value;
        out += '\n';
    }
    void real(int code, double value) {
        char buf[32];
        // to_chars writes no terminating zero, so the length comes from the returned end pointer.
        tag(code, std::string_view(buf, std::to_chars(buf, buf + sizeof buf, value).ptr - buf));
    }
    void integer(int code, long long value) {
        char buf[24];
        tag(code, std::string_view(buf, std::to_chars(buf, buf + sizeof buf, value).ptr - buf));
    }
    // "0 TYPE / 5 handle / 330 owner / 100 AcDbEntity / 8 layer / 100 subclass"
    void entity(std::string_view type, std::string_view layer, std::string_view subclass) {
        tag(0, type);
        char buf[20];
        // Handles are written in hexadecimal, and each entity takes the next one.
        tag(5, std::string_view(
                   buf, std::to_chars(buf, buf + sizeof buf, next_handle_++, 16).ptr - buf));
        tag(330, "1F");
        tag(100, "AcDbEntity");
        tag(8, layer);
        tag(100, subclass);
    }

  private:
    void append_int(int v) {
        char buf[12];
        out.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
    }
    // Starts above the small fixed handles that head and block write, so entity handles never
    // collide with those.
    unsigned long long next_handle_ = 0x100;
};

struct Pt {
    double x, y;
};

void line(DxfText& d, Pt a, Pt b, std::string_view layer) {
    d.entity("LINE", layer, "AcDbLine");
    d.real(10, a.x), d.real(20, a.y), d.real(30, 0.0);
    d.real(11, b.x), d.real(21, b.y), d.real(31, 0.0);
}

void circle(DxfText& d, Pt c, double r, std::string_view layer) {
    d.entity("CIRCLE", layer, "AcDbCircle");
    d.real(10, c.x), d.real(20, c.y), d.real(30, 0.0), d.real(40, r);
}

void arc(DxfText& d, Pt c, double r, double start_deg, double end_deg, std::string_view layer) {
    d.entity("ARC", layer, "AcDbCircle");
    d.real(10, c.x), d.real(20, c.y), d.real(30, 0.0), d.real(40, r);
    // Centre and radius belong to the circle subclass, so the arc marker has to come after them
    // and before the angles.
    d.tag(100, "AcDbArc");
    d.real(50, start_deg), d.real(51, end_deg);
}

// A closed outline: a wobbly polygon of many vertices, or a rectangle with bulged corners.
void outline(DxfText& d, Random& rng, Pt c, double size) {
    const bool bulged = rng.chance(0.3);
    const int n = bulged ? 8 : 12 + rng.below(100);
    d.entity("LWPOLYLINE", "CUT", "AcDbPolyline");
    d.integer(90, n);
    d.integer(70, 1);
    d.real(43, 0.0);
    // The largest part has size 108, so its wobbly outline reaches at most 108 * 0.5 * 1.08 = 58.3
    // from the centre, under half the 120 pitch, and stays clear of its neighbours.
    const double radius = size * rng.uniform(0.35, 0.5);
    for (int i = 0; i < n; ++i) {
        const double a = 2 * kPi * i / n;
        const double r = bulged ? radius : radius * (1 + 0.08 * std::sin(5 * a + size));
        d.real(10, c.x + r * std::cos(a));
        d.real(20, c.y + r * std::sin(a));
        // A bulge is the tangent of a quarter of the arc's angle; this is tan(22.5 degrees), a 90
        // degree arc. It follows its vertex's coordinates and shapes the segment to the next
        // vertex, so every other side is curved.
        if (bulged && i % 2 == 1) d.real(42, 0.41421356237309503);
    }
}

void slot(DxfText& d, Random& rng, Pt c, double size) {
    // w is half the distance between the cap centres: w = 10 gives sides 20 long and caps of
    // radius 5, a slot 30 by 10.
    const double w = size * rng.uniform(0.1, 0.2), r = w / 2;
    line(d, {c.x - w, c.y - r}, {c.x + w, c.y - r}, "CUT");
    // Arcs run counterclockwise, so 270 to 90 passes through 0 and forms the right-hand cap.
    arc(d, {c.x + w, c.y}, r, 270, 90, "CUT");
    line(d, {c.x + w, c.y + r}, {c.x - w, c.y + r}, "CUT");
    arc(d, {c.x - w, c.y}, r, 90, 270, "CUT");
}

// A clamped cubic engraving curve.
void engraving(DxfText& d, Random& rng, Pt c, double size) {
    const int n = 6 + rng.below(10);
    d.entity("SPLINE", "ENGRAVE", "AcDbSpline");
    d.real(210, 0.0), d.real(220, 0.0), d.real(230, 1.0);
    d.integer(70, 8);
    d.integer(71, 3);
    // A cubic needs four more knots than control points; this count and the next must match the
    // two loops below.
    d.integer(72, n + 4);
    d.integer(73, n);
    d.integer(74, 0);
    d.real(42, 1e-10), d.real(43, 1e-10);
    for (int i = 0; i < n + 4; ++i) {
        // Four equal knots at each end make the curve start and end on its outer control points.
        // For n = 6 the knots are 0, 0, 0, 0, 1/3, 2/3, 1, 1, 1, 1.
        d.real(40, i < 4 ? 0.0 : i >= n ? 1.0 : static_cast<double>(i - 3) / (n - 3));
    }
    for (int i = 0; i < n; ++i) {
        d.real(10, c.x - size * 0.3 + size * 0.6 * i / (n - 1));
        d.real(20, c.y + size * rng.uniform(-0.1, 0.1));
        d.real(30, 0.0);
    }
}

void insert(DxfText& d, std::string_view block, Pt at, double scale, double rotation) {
    d.entity("INSERT", "CUT", "AcDbBlockReference");
    d.tag(2, block);
    d.real(10, at.x), d.real(20, at.y), d.real(30, 0.0);
    // Scale 1 and rotation 0 are the DXF defaults, so those tags are left out.
    if (scale != 1.0) d.real(41, scale), d.real(42, scale), d.real(43, scale);
    if (rotation != 0.0) d.real(50, rotation);
}

void part(DxfText& d, Random& rng, Pt c, double size) {
    outline(d, rng, c, size);
    const int holes = 2 + rng.below(5);
    for (int i = 0; i < holes; ++i) {
        const double a = 2 * kPi * i / holes;
        // Holes reach at most 0.25 + 0.05 = 0.30 of the size from the centre, inside the smallest
        // vertex radius of 0.35 * 0.92 = 0.322.
        circle(d, {c.x + size * 0.25 * std::cos(a), c.y + size * 0.25 * std::sin(a)},
               size * rng.uniform(0.02, 0.05), "CUT");
    }
    if (rng.chance(0.5)) slot(d, rng, c, size);
    if (rng.chance(0.3)) engraving(d, rng, c, size);
    if (rng.chance(0.4)) {
        // "Bracket" differs in case from the defined BRACKET, so the reference resolves only where
        // block names are compared without regard to case.
        insert(d, rng.chance(0.5) ? "HOLE_PATTERN" : "Bracket", c, size / 100, 90.0 * rng.below(4));
    }
}

// Only opens the section; the caller must write the matching ENDSEC.
void section(DxfText& d, std::string_view name) {
    d.tag(0, "SECTION");
    d.tag(2, name);
}

void head(DxfText& d) {
    section(d, "HEADER");
    d.tag(9, "$ACADVER"), d.tag(1, "AC1024");
    d.tag(9, "$DWGCODEPAGE"), d.tag(3, "ANSI_1252");
    d.tag(9, "$INSUNITS"), d.integer(70, 4);
    d.tag(0, "ENDSEC");
    section(d, "TABLES");
    d.tag(0, "TABLE"), d.tag(2, "LAYER"), d.tag(5, "2"), d.tag(330, "0");
    // The 3 is the number of layers in the list below; change both together.
    d.tag(100, "AcDbSymbolTable"), d.integer(70, 3);
    for (std::string_view layer : {"0", "CUT", "ENGRAVE"}) {
        d.tag(0, "LAYER"), d.tag(5, "10"), d.tag(330, "2"), d.tag(100, "AcDbSymbolTableRecord");
        d.tag(100, "AcDbLayerTableRecord"), d.tag(2, layer), d.integer(70, 0), d.integer(62, 7);
        d.tag(6, "Continuous");
    }
    d.tag(0, "ENDTAB");
    d.tag(0, "ENDSEC");
}

// body writes the block's entities between BLOCK and ENDBLK. It is a plain function pointer, so a
// lambda passed here cannot capture anything.
void block(DxfText& d, std::string_view name, void (*body)(DxfText&)) {
    d.tag(0, "BLOCK"), d.tag(5, "20"), d.tag(330, "1F"), d.tag(100, "AcDbEntity"), d.tag(8, "0");
    d.tag(100, "AcDbBlockBegin"), d.tag(2, name), d.integer(70, 0);
    d.real(10, 0.0), d.real(20, 0.0), d.real(30, 0.0), d.tag(3, name), d.tag(1, "");
    body(d);
    d.tag(0, "ENDBLK"), d.tag(5, "21"), d.tag(330, "1F"), d.tag(100, "AcDbEntity"), d.tag(8, "0");
    d.tag(100, "AcDbBlockEnd");
}

void blocks(DxfText& d) {
    section(d, "BLOCKS");
    block(d, "HOLE_PATTERN", [](DxfText& b) {
        // The remainder picks the column and the integer division the row: i = 3 gives the centre
        // (5, 5).
        for (int i = 0; i < 4; ++i) circle(b, {10.0 * (i % 2) - 5, 10.0 * (i / 2) - 5}, 1.5, "CUT");
    });
    block(d, "BRACKET", [](DxfText& b) {
        b.entity("LWPOLYLINE", "CUT", "AcDbPolyline");
        b.integer(90, 6), b.integer(70, 1);
        const double xs[] = {-20, 20, 20, 5, 5, -20}, ys[] = {-20, -20, -5, -5, 20, 20};
        for (int i = 0; i < 6; ++i) b.real(10, xs[i]), b.real(20, ys[i]);
        arc(b, {12, 12}, 6, 0, 180, "CUT");
        // Nests the first block inside this one at half scale.
        insert(b, "hole_pattern", {-10, -10}, 0.5, 0);
    });
    d.tag(0, "ENDSEC");
}

}  // namespace

std::string generate_dxf_text(const DxfFileOptions& options) {
    Random rng(options.seed);
    DxfText d;
    // The extra sixteenth leaves room for the last part and the closing tags, which go past the
    // target; at large targets this avoids a reallocation.
    d.out.reserve(options.target_bytes + options.target_bytes / 16);
    head(d);
    blocks(d);
    section(d, "ENTITIES");
    // Parts side by side on a sheet, row after row, until the text is big enough.
    const double pitch = 120;
    // Size is checked before each part, so the text can overshoot by one part, and a target
    // smaller than the preamble yields no parts.
    for (long i = 0; d.out.size() < options.target_bytes; ++i) {
        // 500 parts to a row: i = 501 lands at (120, 120).
        const Pt c{pitch * static_cast<double>(i % 500), pitch * static_cast<double>(i / 500)};
        part(d, rng, c, pitch * rng.uniform(0.6, 0.9));
    }
    d.tag(0, "ENDSEC");
    d.tag(0, "EOF");
    // A member of a local is not moved implicitly on return; without the move the whole text would
    // be copied.
    return std::move(d.out);
}

// target_bytes still measures the intermediate ASCII text, not the returned data.
std::string generate_dxf_binary(const DxfFileOptions& options) {
    return dxf::ascii_to_binary(generate_dxf_text(options), false);
}

}  // namespace dxfclean::bench
