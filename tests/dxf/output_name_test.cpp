/*
 * Pins down result names: the folder is dropped, a tag goes between stem and new extension, and
 * the same tag ending a stem is recognised later.
 */
#include "dxf/output_name.hpp"

#include <gtest/gtest.h>

using namespace dxfclean::dxf;

TEST(OutputName, NamesResultsInEveryFormat) {
    struct Case {
        const char* source;
        const char* extension;
        const char* name;
    };
    // The stem ends at the last dot, so part.rev.dxf keeps part.rev; a leading dot starts no
    // extension, so .dxf is all stem.
    const Case cases[] = {
        {"/work/plate.DXF", "dxf", "plate[最適化済み].dxf"},
        {"C:\\cad\\part.rev.dxf", "svg", "part.rev[最適化済み].svg"},
        {"rel.dxf", "json", "rel[最適化済み].json"},
        {"/a/b/.old.dxf", "dxf", ".old[最適化済み].dxf"},
        {"/d/.dxf", "dxf", ".dxf[最適化済み].dxf"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(optimized_name(c.source, c.extension), c.name) << c.source;
}

TEST(OutputName, RecognisesOutputsOfEarlierRuns) {
    EXPECT_TRUE(is_optimized_name("/a/plate[最適化済み].dxf"));
    EXPECT_TRUE(is_optimized_name("/a/plate[最適化済み].DXF"));
    EXPECT_TRUE(is_optimized_name("/a/plate[最適化済み][最適化済み].dxf"));
    EXPECT_FALSE(is_optimized_name("/a/plate.dxf"));
    // The tag has to end the file's own stem; at its front or in a folder name it does not count.
    EXPECT_FALSE(is_optimized_name("/a/[最適化済み]plate.dxf"));
    EXPECT_FALSE(is_optimized_name("/a[最適化済み]/plate.dxf"));
}
