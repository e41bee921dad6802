/*
 * Feeds small drawings built in memory through the reader, either into a document or through the
 * whole import, and compares grouped entities, paths or printed lines. rich_drawing() gives a
 * common base text, which rewrite(), replace_all() and ascii_to_binary() turn into other spellings
 * that must give the same result. Further tests put one bad line or value into a short file and
 * look for its position in the message, or spell one block name in two ways and expect the INSERT
 * to find its block.
 */
#include "dxf/read/reader.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "../dxf_text.hpp"
#include "dxf/read/entity.hpp"
#include "support/binary_encoding.hpp"

using namespace dxfclean;
using namespace dxftest;

namespace {

// A drawing that touches every structure the reader groups: a block with an INSERT of it, a
// classic polyline with its vertices, an INSERT with attributes, flags, comments-free.
std::string rich_drawing() {
    // The vertices are entities of their own that belong to the POLYLINE up to SEQEND;
    // DocumentGroupsEntities counts 3 + 1 = 4 children, the SEQEND included.
    const std::string polyline = ascii({{0, "POLYLINE"},
                                        {66, "1"},
                                        {70, "1"},
                                        {0, "VERTEX"},
                                        {10, "1"},
                                        {20, "1"},
                                        {0, "VERTEX"},
                                        {10, "2"},
                                        {20, "1"},
                                        {0, "VERTEX"},
                                        {10, "2"},
                                        {20, "2"},
                                        {0, "SEQEND"}});
    // Written "Part" while the block is "PART", so the block's geometry appears only if names
    // match without regard to case.
    const std::string with_attribs =
        insert("Part", {{66, "1"}, {10, "20"}, {20, "0"}}) +
        ascii({{0, "ATTRIB"}, {10, "0"}, {20, "0"}, {1, "text"}, {0, "SEQEND"}});
    // Gives 6 paths: the line, the two polylines, the circle, and the block's line and arc through
    // the INSERT.
    return file(
        line(0, 0, 3, 4) + lwpolyline({{"0", "0"}, {"5", "0"}, {"5", "5"}}, 1) + polyline +
            with_attribs + ascii({{0, "CIRCLE"}, {10, "1.5"}, {20, "-2"}, {40, "0.25"}}),
        block("PART",
              line(1, 1, 2, 2) +
                  ascii({{0, "ARC"}, {10, "0"}, {20, "0"}, {40, "1"}, {50, "0"}, {51, "180"}})),
        header("AC1015", "ANSI_1252"));
}

// The file's tags, each rewritten by `emit`.
std::string rewrite(
    const std::string& text,
    const std::function<std::string(std::size_t, const std::string&, const std::string&)>& emit) {
    // A tag is two lines, code and value. The text must consist of complete pairs ended by "\n":
    // with no second newline b would be npos and b + 1 would wrap to 0, starting over without end.
    std::string out;
    std::size_t pos = 0, index = 0;
    while (pos < text.size()) {
        const std::size_t a = text.find('\n', pos);
        const std::size_t b = text.find('\n', a + 1);
        out += emit(index++, text.substr(pos, a - pos), text.substr(a + 1, b - a - 1));
        pos = b + 1;
    }
    return out;
}

std::string replace_all(std::string s, const std::string& from, const std::string& to) {
    // The search goes on behind the inserted text, so "\n" to "\r\n" does not find its own "\n"
    // again. An empty `from` would match forever.
    for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
    return s;
}

TEST(Reader, AcceptsTheSpellingsRealFilesUse) {
    const std::string base = rich_drawing();
    const Imported expected = import(base);
    // Stops here if the base itself reads wrongly, as comparing the variants with it would then
    // prove nothing.
    ASSERT_EQ(expected.paths.size(), 6u);
    // Cuts the last six bytes, the closing EOF tag.
    const std::string without_eof = base.substr(0, base.size() - std::string("0\nEOF\n").size());
    const struct {
        const char* what;
        std::string text;
    } variants[] = {
        {"CRLF", replace_all(base, "\n", "\r\n")},
        {"CR", replace_all(base, "\n", "\r")},
        {"LFCR", replace_all(base, "\n", "\n\r")},
        {"UTF-8 mark", "\xEF\xBB\xBF" + base},
        {"padded codes and values",
         rewrite(base,
                 [](std::size_t, const std::string& code, const std::string& value) {
                     // Right-aligns the code to three columns, "0" becoming two blanks and "0";
                     // std::min keeps the unsigned subtraction from wrapping for longer codes. The
                     // value gets blanks on both sides and a tab.
                     return std::string(3 - std::min<std::size_t>(3, code.size()), ' ') + code +
                            "\n  " + value + " \t\n";
                 })},
        {"zero-padded codes, a blank after them",
         rewrite(base,
                 [](std::size_t i, const std::string& code, const std::string& value) {
                     // Fills the code to five digits, 70 becoming 00070, and puts a blank after
                     // the code of every second tag.
                     return std::string(5 - std::min<std::size_t>(5, code.size()), '0') + code +
                            (i % 2 ? " " : "") + "\n" + value + "\n";
                 })},
        {"comments everywhere",
         rewrite(base,
                 [](std::size_t i, const std::string& code, const std::string& value) {
                     // A 999 tag goes before tags 0, 3, 6 and so on, and so also lands inside
                     // entities and between a POLYLINE and its vertices.
                     return (i % 3 == 0 ? "999\nnote " + std::to_string(i) + "\n" : "") + code +
                            "\n" + value + "\n";
                 })},
        {"integers written as reals",
         rewrite(base,
                 [](std::size_t, const std::string& code, const std::string& value) {
                     // Flags and counts such as 70 = 1 become "1.0" and must still be read as 1.
                     const bool integer = code == "70" || code == "66" || code == "90";
                     return code + "\n" + value + (integer ? ".0" : "") + "\n";
                 })},
        {"missing EOF", without_eof},
        {"missing EOF, trailing blank lines", without_eof + "\n\n  \n"},
        {"last tag cut off", without_eof + "0\n"},
        {"garbage after EOF", base + "garbage\x01\x02\nnot a group code\n"},
        {"binary, 2-byte codes", dxf::ascii_to_binary(base, false)},
        {"binary, 1-byte codes", dxf::ascii_to_binary(base, true)},
        {"binary cut off", dxf::ascii_to_binary(without_eof, false) + "\x0A"},
    };
    for (const auto& v : variants) {
        const Imported r = import(v.text);
        EXPECT_EQ(r.paths, expected.paths) << v.what;
        // The printed lines are compared too, so a variant that gives the right paths but adds a
        // warning fails.
        EXPECT_EQ(r.lines, clean_lines("t.dxf", 6)) << v.what;
    }
}

TEST(Reader, ErrorsSayWhereAndWhat) {
    const std::string bad_code = "0\nSECTION\n2\nENTITIES\nabc\nLINE\n0\nENDSEC\n0\nEOF\n";
    const std::string bad_value =
        "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\nx1\n20\n0\n0\nENDSEC\n0\nEOF\n";
    std::string binary_nan = dxf::ascii_to_binary(file(line(0, 0, 1, 1)), false);
    // Code 10 as a little-endian 16-bit number is 0A 00. The 0A in the file's signature is
    // followed by 1A, so it does not match. The length is passed because the literal holds a zero
    // byte.
    const std::size_t x_at = binary_nan.find(std::string("\x0A\x00", 2));
    // Skips the two bytes of the code and overwrites the 8-byte double with a NaN, whose high
    // bytes 7F F8 come last in little-endian order.
    binary_nan.replace(x_at + 2, 8, std::string("\x00\x00\x00\x00\x00\x00\xF8\x7F", 8));
    const struct {
        std::string text;
        std::string message;
    } cases[] = {
        {bad_code, "t.dxf: line 5: expected a group code, found 'abc'"},
        {replace_all(bad_code, "\n", "\r\n"), "t.dxf: line 5: expected a group code, found 'abc'"},
        {bad_value, "t.dxf: line 8: group code 10 expects a number, found 'x1' (LINE (line 6))"},
        {binary_nan, "t.dxf: byte offset " + std::to_string(x_at) +
                         ": group code 10 holds a value, which is not a finite number (LINE"},
        {"", "t.dxf: the file is empty"},
        {"AutoCAD Binary DXF\n\x1A", "t.dxf: the binary DXF signature is damaged"},
        {"\xFF\xFE"
         "0\0",
         "t.dxf: the file is UTF-16 text"},
    };
    for (const auto& c : cases) {
        const Imported r = import(c.text);
        EXPECT_TRUE(r.paths.empty());
        // Looks for a part of the output, since some expected messages give just the beginning; no
        // paths may be left from what was read before the error.
        EXPECT_NE(r.lines.find("DXF読み取りエラー: " + c.message), std::string::npos) << r.lines;
    }
}

TEST(Reader, MessagesQuoteTheFilesBytesSafely) {
    // Printable text and valid UTF-8 as they are; control bytes, C1 controls and bytes that are no
    // UTF-8 escaped; at least 40 bytes of quotation end in "...".
    const auto ten_times = [](const std::string& s) {
        std::string out;
        for (int i = 0; i < 10; ++i) out += s;
        return out;
    };
    // The literals are split after a hex escape because letters such as "abc" are hex digits and
    // would be drawn into it. The limit counts the text as shown: 20 bytes of FF take 4 characters
    // each, so ten fill the 40. Thirty x and one escaped byte make 34 and stay whole.
    const struct {
        std::string line;
        std::string shown;
    } cases[] = {
        {"\xFF\xFE\x01" "abc\xE3\x81\x82", "\\xff\\xfe\\x01abc\xE3\x81\x82"},
        {"a\tb\x7F" "c\xC2\x85" "d", "a\\x09b\\x7fc\\xc2\\x85d"},
        {"\xE3\x81" "x", "\\xe3\\x81x"},  // a character cut short
        {std::string(20, '\xFF'), ten_times("\\xff") + "..."},
        {std::string(50, 'x'), std::string(40, 'x') + "..."},
        {std::string(30, 'x') + "\xE9", std::string(30, 'x') + "\\xe9"},
    };
    for (const auto& c : cases) {
        const std::string& expected = c.shown;
        // The header takes four lines, so the quoted line is the fifth.
        const Imported r = import("0\nSECTION\n2\nENTITIES\n" + c.line + "\nLINE\n0\nEOF\n");
        EXPECT_NE(r.lines.find("t.dxf: line 5: expected a group code, found '" + expected + "'"),
                  std::string::npos)
            << r.lines;
    }
}

TEST(Reader, BlockNamesMatchAcrossEncodingsAndCase) {
    // The block and the INSERT spell one name differently, by case or by escape. In the second
    // case the trail byte 0x5C is also the backslash: looking for escapes before decoding
    // characters would take it and the following U+0041 for an escaped A. From AC1021 on the text
    // is UTF-8, so the AC1024 case must not go by the code page it names.
    const struct {
        const char* what;
        std::string head, block_name, insert_name, decoded;
    } cases[] = {
        {"cp932, full-width case", header("AC1018", "ANSI_932"), "\x95\x94\x95\x69\x82\x60",
         "\x95\x94\x95\x69\x82\x81", "部品Ａ"},
        {"cp932 trail byte 0x5C before escapes", header("AC1015", "DOS932"), "\x95\x5CU+0041",
         "\\U+8868U+0041", "表U+0041"},
        {"cp1252", header("AC1015", "ANSI_1252"), "\xC4rger", "\xE4RGER", "Ärger"},
        {"UTF-8 and escapes", header("AC1024", "ANSI_1252"), "Ärger", "\\U+00E4rger", "Ärger"},
        {"Cyrillic in cp1251", header("AC1009", "ANSI_1251"), "\xC4\xC5\xD2\xC0\xCB\xDC",
         "\xE4\xE5\xF2\xE0\xEB\xFC", "ДЕТАЛЬ"},
        {"MIF escape", header("AC1015", "ANSI_1252"), "\\M+182A0", "\\U+3042", "あ"},
    };
    for (const auto& c : cases) {
        const std::string text =
            file(insert(c.insert_name), block(c.block_name, line(0, 0, 1, 0)), c.head);
        // The block's line is the drawing's one path, and it appears only if the INSERT finds the
        // block.
        EXPECT_EQ(import(text).paths.size(), 1u) << c.what;
        const dxf::Document doc = dxf::read_bytes(text, "t.dxf");
        ASSERT_EQ(doc.blocks().size(), 1u);
        // The name keeps the block's own case after decoding, not that of the INSERT or a folded
        // form.
        EXPECT_EQ(doc.blocks()[0].name, c.decoded) << c.what;
    }
}

TEST(Reader, DocumentGroupsEntities) {
    const dxf::Document doc = dxf::read_bytes(rich_drawing(), "t.dxf");
    EXPECT_EQ(doc.sections(), (std::vector<std::string>{"HEADER", "BLOCKS", "ENTITIES"}));
    EXPECT_EQ(doc.acad_version(), "AC1015");
    std::vector<std::string> types;
    // Entities inside blocks are not listed here; vertices and attributes show up only as the
    // child count of their parent.
    for (std::uint32_t index : doc.modelspace()) {
        const dxf::Entity e = doc.entity(index);
        types.push_back(std::string(e.type()) + "/" + std::to_string(e.child_count()));
    }
    EXPECT_EQ(types, (std::vector<std::string>{"LINE/0", "LWPOLYLINE/0", "POLYLINE/4", "INSERT/2",
                                               "CIRCLE/0"}));
    // The lookup ignores case, while the record keeps the name as written.
    const dxf::BlockRecord* part = doc.find_block("part");
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->name, "PART");
    EXPECT_EQ(part->entities.size(), 2u);
    const dxf::Entity circle = doc.entity(doc.modelspace()[4]);
    EXPECT_EQ(circle.real(40), 0.25);
    // A code the entity lacks gives no value rather than 0, so the two can be told apart.
    EXPECT_EQ(circle.real(41), std::nullopt);
}

// The length unit travels from the header beside the geometry; spellings as in real files, and
// binary files carry it as a 16-bit integer.
TEST(Reader, KeepsTheHeaderLengthUnit) {
    struct Case {
        const char* what;
        Tags header;
        std::int64_t insunits;
    };
    // A 70 counts only after its own variable name: the one under $MEASUREMENT must leave the unit
    // at 0, the value for a header without $INSUNITS.
    const Case cases[] = {
        {"inches", {{9, "$INSUNITS"}, {70, "1"}}, 1},
        {"padded metres after other variables",
         {{9, "$ACADVER"}, {1, "AC1015"}, {9, "$INSUNITS"}, {70, "     6"}}, 6},
        {"code 70 of another variable", {{9, "$MEASUREMENT"}, {70, "1"}}, 0},
        {"no header variable", {}, 0},
    };
    for (const Case& c : cases) {
        // The HEADER section is written even for an empty tag list, so the last case tests a
        // missing variable, not a missing section.
        const std::string text = file(line(0, 0, 1, 1), "", section("HEADER", ascii(c.header)));
        EXPECT_EQ(dxf::read_bytes(text, "t.dxf").insunits(), c.insunits) << c.what;
        EXPECT_EQ(dxf::read_bytes(dxf::ascii_to_binary(text, false), "t.dxf").insunits(),
                  c.insunits)
            << c.what << " (binary)";
    }
}

}  // namespace
