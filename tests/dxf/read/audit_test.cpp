#include "dxf/read/audit.hpp"

#include <gtest/gtest.h>

#include "dxf/read/entity.hpp"
#include "dxf/read/reader.hpp"
#include "../dxf_text.hpp"

using namespace dxfclean;
using namespace dxftest;

namespace {

std::vector<std::string> messages(const dxf::Auditor& auditor) {
    std::vector<std::string> out;
    for (const auto& issue : auditor.issues()) out.push_back(issue.message);
    return out;
}

TEST(Audit, FindsAndMendsInconsistencies) {
    const std::string spline_bad_knots = ascii({{0, "SPLINE"},
                                                {5, "S1"},
                                                {71, "2"},
                                                {72, "4"},
                                                {73, "3"},
                                                {40, "0"},
                                                {40, "0"},
                                                {40, "1"},
                                                {40, "1"},
                                                {10, "0"},
                                                {20, "0"},
                                                {10, "1"},
                                                {20, "1"},
                                                {10, "2"},
                                                {20, "0"}});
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
    std::string all;
    for (const auto& m : found) all += m + "\n";
    for (const auto& part : expected_parts)
        EXPECT_NE(all.find(part), std::string::npos) << part << "\n" << all;
    EXPECT_EQ(all.find("declares 4 knots"), std::string::npos) << all;  // that count is right
    EXPECT_EQ(auditor.repair(), 3u);
    const auto entity = [&](std::size_t i) { return doc.entity(doc.modelspace()[i]); };
    EXPECT_EQ(entity(0).find(90), nullptr);
    EXPECT_EQ(entity(1).find(40), nullptr);
    EXPECT_EQ(entity(1).find(72), nullptr);
    EXPECT_NE(entity(1).find(10), nullptr);
    EXPECT_EQ(entity(2).find(41), nullptr);
    EXPECT_NE(entity(2).find(40), nullptr);
}

TEST(Audit, CleanDrawingHasNoIssues) {
    dxf::Document doc = dxf::read_bytes(
        file(lwpolyline({{"0", "0"}, {"1", "0"}}) + insert("A"), block("A", line(0, 0, 1, 1))),
        "t.dxf");
    EXPECT_TRUE(dxf::audit(doc).issues().empty());
}

}  // namespace
