/*
 * Checks that the estimate made before blocks are expanded agrees with the expansion itself. Small
 * drawings are read and repaired, then estimated and also walked with proc_entity, and both counts
 * must be equal. Drawings whose references multiply are instead run through the whole import,
 * which must refuse them with a message naming the reference in the model space.
 */
#include "dxf/import/expansion_estimate.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "dxf/import/proc_entity.hpp"
#include "dxf/read/audit.hpp"
#include "dxf/read/reader.hpp"
#include "../dxf_text.hpp"

using namespace dxfclean;
using namespace dxftest;

namespace {

std::string name(const char* prefix, int k) {
    return std::string(prefix).append(std::to_string(k));
}

// A block holding every kind of entity, an LWPOLYLINE cut short by an unreadable value included.
std::string mixed_block(std::string_view block_name) {
    // Straight and bulged polylines, and whole and partial ellipses, all appear because the number
    // of points depends on such details. The "x" is the value that cannot be read.
    const std::string body =
        line(0, 0, 1, 0) + ascii({{0, "CIRCLE"}, {10, "0"}, {20, "0"}, {40, "2"}}) +
        ascii({{0, "ARC"}, {10, "0"}, {20, "0"}, {40, "2"}, {50, "20"}, {51, "120"}}) +
        lwpolyline({{"0", "0"}, {"1", "0"}, {"x", "1"}, {"3", "3"}}) +
        ascii({{0, "POLYLINE"},
               {66, "1"},
               {0, "VERTEX"},
               {10, "0"},
               {20, "0"},
               {0, "VERTEX"},
               {10, "5"},
               {20, "0"},
               {0, "SEQEND"}}) +
        ascii({{0, "SPLINE"},
               {71, "2"},
               {10, "0"},
               {20, "0"},
               {10, "5"},
               {20, "9"},
               {10, "9"},
               {20, "0"}}) +
        ascii({{0, "TEXT"}, {10, "0"}, {20, "0"}, {1, "t"}}) +
        lwpolyline({{"0", "0"}, {"4", "0"}}, 1, {{42, "1"}}) +
        ascii({{0, "POLYLINE"},
               {66, "1"},
               {0, "VERTEX"},
               {10, "0"},
               {20, "0"},
               {42, "-0.5"},
               {0, "VERTEX"},
               {10, "5"},
               {20, "0"},
               {0, "SEQEND"}}) +
        ascii({{0, "ELLIPSE"}, {11, "3"}, {40, "0.5"}}) +
        ascii({{0, "ELLIPSE"}, {11, "3"}, {40, "0.5"}, {41, "1"}, {42, "2"}});
    return block(block_name, body);
}

// The import's document: read and repaired.
dxf::Document document(const std::string& text) {
    dxf::Document doc = dxf::read_bytes(text, "t.dxf");
    // The estimate and the walk must see the same repaired document, or their counts could differ
    // for reasons unrelated to the estimate.
    dxf::audit(doc).repair();
    return doc;
}

}  // namespace

// The estimate adds up exactly what the walk counts when the model space holds only references.
TEST(ExpansionEstimate, CountsWhatTheWalkCounts) {
    std::string nested;  // 12 levels: the depth bound cuts the last two
    // Each block holds a line and a reference to the next, and N12 only its line. The drawing
    // enters the chain twice, at N1 and at N3, the second time in lower case, so one block is met
    // at different depths.
    for (int k = 1; k <= 12; ++k)
        nested += block(name("N", k), line(0, k, 1, k) + (k < 12 ? insert(name("N", k + 1)) : ""));
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"nested past the bound", file(insert("N1") + insert("n3"), nested)},
        {"self reference", file(insert("S"), block("S", line(0, 0, 1, 0) + insert("s")))},
        {"doubling", file(insert("D"), block("D", line(0, 0, 1, 0) + insert("D") + insert("D")))},
        {"every entity kind, shared by two blocks",
         file(insert("OUTER") + insert("MIX") + insert("OUTER"),
              mixed_block("MIX") + block("OUTER", insert("MIX") + insert("MIX") + insert("INNER")) +
                  block("INNER", insert("MIX")))},
        {"arrays, one inside another",
         file(insert("ARR", {{70, "3"}, {71, "2"}, {44, "5"}}) + insert("MIX", {{71, "4"}}),
              mixed_block("MIX") + block("ARR", line(0, 0, 1, 0) + insert("MIX", {{70, "2"}})))},
        {"missing block, no name, empty block",
         file(insert("NONE") + ascii({{0, "INSERT"}, {10, "0"}}) + insert("EMPTY"),
              block("EMPTY", ""))},
    };
    for (const auto& c : cases) {
        const dxf::Document doc = document(c.text);
        // One object serves both steps. The counts can only match if the estimate leaves its
        // visits and points as they were, since the walk adds to the same counters.
        dxf::ImportWork work({});
        const dxf::ExpansionCount estimate = dxf::estimate_expansion(doc, work);
        dxf::WorkingList temp;
        dxf::PathSink sink(temp);
        // Walks every model-space entity from depth 0, as the estimate has to assume.
        for (std::uint32_t index : doc.modelspace())
            dxf::proc_entity(doc.entity(index), doc, sink, work, 0);
        EXPECT_EQ(estimate.visits, work.visits()) << c.what;
        EXPECT_EQ(estimate.points, work.points()) << c.what;
    }
}

// Blocks that multiply into billions of points are refused by the estimate, which names the
// model-space reference; the walk would have named an entity deep inside the blocks, after
// seconds of expansion and hundreds of megabytes.
TEST(ExpansionEstimate, BombsAreRefusedBeforeExpansion) {
    std::string self_ten = line(0, 0, 1, 0);
    // Block A refers to itself ten times, so each further level multiplies the work by ten until
    // the depth bound ends it.
    for (int i = 0; i < 10; ++i) self_ten += insert("A", {{10, std::to_string(i)}});
    std::string nested_ten;
    for (int k = 1; k <= 10; ++k) {
        std::string body = k == 10 ? line(0, 0, 1, 0) : "";
        // B1 to B9 each hold ten references to the next block, and B10 a single line: 10^9 lines,
        // each with two end points.
        for (int i = 0; k < 10 && i < 10; ++i) body += insert(name("B", k + 1));
        nested_ten += block(name("B", k), body);
    }
    const std::string bombs[] = {
        file(insert("A"), block("A", self_ten)), file(insert("B1"), nested_ten),
        file(insert("L", {{70, "30000"}, {71, "30000"}}), block("L", line(0, 0, 1, 0)))};
    for (const std::string& text : bombs) {
        const Imported r = import(text);
        // The import does not throw here; a refusal shows as an empty path list and a console
        // line.
        EXPECT_TRUE(r.paths.empty());
        // The search starts at ENTITIES because the blocks before it contain INSERT tags too.
        const auto insert_at = text.find("0\nINSERT", text.find("ENTITIES"));
        // The newlines before the match count the lines above its group code; one more is the
        // code's own line and two more the INSERT line. In the array drawing 40 lines come first,
        // so the message must say 42.
        const auto line_no = std::count(text.begin(), text.begin() + insert_at, '\n') + 2;
        EXPECT_NE(r.lines.find("DXF読み取りエラー: t.dxf: INSERT (line " + std::to_string(line_no) +
                               "): this file generates more than 50000000 points"),
                  std::string::npos)
            << r.lines;
        dxf::ImportWork work({});
        // The estimate returns its total rather than throwing, so the size can be checked apart
        // from the refusal.
        EXPECT_GT(dxf::estimate_expansion(document(text), work).points, 1'000'000'000u);
    }
}
