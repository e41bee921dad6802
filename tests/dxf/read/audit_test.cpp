/*
 * Builds small drawings with known inconsistencies, reads them into a document and checks what the
 * auditor reports and what its repair changes. The audit comes first and collects issues, whose
 * texts are compared; repair() then alters the document, and the entities are looked up again to
 * see which tags went and which stayed. A second drawing with sound references and counts must
 * give no issue at all.
 */
#include "dxf/read/audit.hpp"

#include <gtest/gtest.h>

#include "../dxf_text.hpp"
#include "dxf/read/entity.hpp"
#include "dxf/read/reader.hpp"

using namespace dxfclean;
using namespace dxftest;

namespace {

std::vector<std::string> messages(const dxf::Auditor& auditor) {
    std::vector<std::string> out;
    for (const auto& issue : auditor.issues()) out.push_back(issue.message);
    return out;
}

// A SPLINE of degree 2 with the control points (0, 0), (1, 1), (2, 0), `head` after its degree.
std::string quadratic_spline(const Tags& head, const std::vector<std::string>& knots) {
    Tags tags{{0, "SPLINE"}};
    // Goes in behind the 0 tag, which opens the entity; tags put before it would belong to
    // whatever precedes the SPLINE.
    tags.insert(tags.end(), head.begin(), head.end());
    tags.push_back({71, "2"});
    for (const std::string& k : knots) tags.push_back({40, k});
    tags.insert(tags.end(), {{10, "0"}, {20, "0"}, {10, "1"}, {20, "1"}, {10, "2"}, {20, "0"}});
    return ascii(tags);
}

TEST(Audit, FindsAndMendsInconsistencies) {
    // Four knots for three control points: no fit for degree 2 without the periodic flag.
    const std::string spline_bad_knots =
        quadratic_spline({{5, "S1"}, {72, "4"}, {73, "3"}}, {"0", "0", "1", "1"});
    // Degree 1 with 2 control points needs 2 + 1 + 1 = 4 knots, which are there, so the single
    // weight for two points is the one mismatch.
    const std::string spline_bad_weights = ascii({{0, "SPLINE"},
                                                  {5, "S2"},
                                                  {71, "1"},
                                                  {40, "0"},
                                                  {40, "0"},
                                                  {40, "1"},
                                                  {40, "1"},
                                                  {41, "1"},
                                                  {10, "0"},
                                                  {20, "0"},
                                                  {10, "1"},
                                                  {20, "1"}});
    // Blocks A and B insert each other, which closes a loop; the lower-case "a" makes the loop
    // depend on names matching without regard to case. GONE has no block.
    const std::string text = file(
        ascii(
            {{0, "LWPOLYLINE"}, {5, "L1"}, {90, "7"}, {10, "0"}, {20, "0"}, {10, "1"}, {20, "0"}}) +
            spline_bad_knots + spline_bad_weights + insert("GONE"),
        block("A", insert("B")) + block("B", insert("a")));
    dxf::Document doc = dxf::read_bytes(text, "t.dxf");
    dxf::Auditor auditor = dxf::audit(doc);
    const std::vector<std::string> found = messages(auditor);
    const std::vector<std::string> expected_parts = {
        "LWPOLYLINE (handle L1, line",
        "declares 7 vertices, holds 2",
        "SPLINE (handle S1",
        "4 knots for 3 control points of degree 2; knots dropped",
        "1 weights for 2 control points; weights dropped",
        "refers to block 'GONE', which does not exist",
        "refers to itself through block",
    };
    // Joined into one text, so the parts may turn up in any order and share a message.
    std::string all;
    for (const auto& m : found) all += m + "\n";
    for (const auto& part : expected_parts)
        EXPECT_NE(all.find(part), std::string::npos) << part << "\n" << all;
    EXPECT_EQ(all.find("declares 4 knots"), std::string::npos) << all;  // that count is right
    // Three entities are mended: the vertex count and the two splines. The missing block and the
    // loop are reported but add nothing to this count.
    EXPECT_EQ(auditor.repair(), 3u);
    const auto entity = [&](std::size_t i) { return doc.entity(doc.modelspace()[i]); };
    EXPECT_EQ(entity(0).find(90), nullptr);
    // The knot count in 72 goes together with the knots, as it would otherwise declare 4 where
    // none are left; the control points stay.
    EXPECT_EQ(entity(1).find(40), nullptr);
    EXPECT_EQ(entity(1).find(72), nullptr);
    EXPECT_NE(entity(1).find(10), nullptr);
    // Here the weights alone are dropped, since the knots fit.
    EXPECT_EQ(entity(2).find(41), nullptr);
    EXPECT_NE(entity(2).find(40), nullptr);
}

TEST(Audit, CleanDrawingHasNoIssues) {
    // A closed spline in its periodic form: one knot more than control points.
    const std::string periodic = quadratic_spline({{70, "2"}}, {"0", "1", "2", "3"});
    // The INSERT names a block that exists. The spline has 3 control points and 4 knots, accepted
    // because flag 2 in code 70 marks it periodic; without the flag degree 2 would need 3 + 2 + 1
    // = 6.
    dxf::Document doc =
        dxf::read_bytes(file(lwpolyline({{"0", "0"}, {"1", "0"}}) + insert("A") + periodic,
                             block("A", line(0, 0, 1, 1))),
                        "t.dxf");
    EXPECT_TRUE(dxf::audit(doc).issues().empty());
}

}  // namespace
