#include "cli/optimize_plan.hpp"

#include <gtest/gtest.h>

#include "cli_support.hpp"

using namespace dxfclean::cli;

TEST(OptimizePlan, OutputNames) {
    struct Case {
        const char* source;
        std::optional<std::string> out_dir;
        const char* output;
    };
    const Case cases[] = {
        {"/work/plate.DXF", std::nullopt, "/work/plate[最適化済み].dxf"},
        {"/cad/part.rev.dxf", std::nullopt, "/cad/part.rev[最適化済み].dxf"},
        {"rel.dxf", std::nullopt, "rel[最適化済み].dxf"},
        {"/a/b/.old.dxf", std::nullopt, "/a/b/.old[最適化済み].dxf"},
        {"/a/plate.dxf", "out", "out/plate[最適化済み].dxf"},
        {"/a/plate.dxf", "/tmp/o/", "/tmp/o/plate[最適化済み].dxf"},
    };
    for (const Case& c : cases) EXPECT_EQ(output_path_for(c.source, c.out_dir), c.output) << c.source;
}

TEST(OptimizePlan, RecognisesOutputsOfEarlierRuns) {
    EXPECT_TRUE(is_optimized_output("/a/plate[最適化済み].dxf"));
    EXPECT_TRUE(is_optimized_output("/a/plate[最適化済み].DXF"));
    EXPECT_TRUE(is_optimized_output("/a/plate[最適化済み][最適化済み].dxf"));
    EXPECT_FALSE(is_optimized_output("/a/plate.dxf"));
    EXPECT_FALSE(is_optimized_output("/a/[最適化済み]plate.dxf"));
    EXPECT_FALSE(is_optimized_output("/a[最適化済み]/plate.dxf"));
}

TEST(OptimizePlan, SkipsOutputsAndRepeatsAndRefusesClashingNames) {
    clitest::TempDir dir;
    const std::string a = dir.write("x/plate.dxf", "");
    const std::string b = dir.write("y/plate.dxf", "");
    const std::string done = dir.write("x/plate[最適化済み].dxf", "");
    const std::string c = dir.write("x/c.dxf", "");

    const Plan beside = plan_outputs({a, done, b, c, a}, std::nullopt);
    ASSERT_EQ(beside.files.size(), 3u);
    EXPECT_EQ(beside.files[0].output, dir.path("x/plate[最適化済み].dxf"));
    EXPECT_EQ(beside.files[1].output, dir.path("y/plate[最適化済み].dxf"));
    for (const auto& f : beside.files) EXPECT_EQ(f.problem, "") << f.source;
    ASSERT_EQ(beside.skipped.size(), 2u);
    EXPECT_EQ(beside.skipped[0].source, done);
    EXPECT_EQ(beside.skipped[0].reason, "the output of an earlier run");
    EXPECT_EQ(beside.skipped[1].source, a);
    EXPECT_EQ(beside.skipped[1].reason, "collected a second time");

    std::filesystem::create_symlink(b, dir.path("x/c[最適化済み].dxf"));
    const Plan linked = plan_outputs({a, b, c}, std::nullopt);
    ASSERT_EQ(linked.files.size(), 3u);
    EXPECT_EQ(linked.files[1].problem, "");
    EXPECT_NE(linked.files[2].problem.find("is a link to a source file"), std::string::npos);

    const Plan into_dir = plan_outputs({a, b}, dir.path("out"));
    ASSERT_EQ(into_dir.files.size(), 2u);
    EXPECT_EQ(into_dir.files[0].problem, "");
    EXPECT_NE(into_dir.files[1].problem.find("already the output of " + a), std::string::npos);
}
