/*
 * Checks how the optimize command decides where its results go, before any drawing is processed.
 * collect_sources turns the named files and folders into sources, each with the folder part to be
 * mirrored, and plan_outputs gives them output paths or sets them aside with a reason. The tests
 * look at the planned files, their rivals and problems, and the skipped entries. The sources are
 * empty files, since paths and file identity are all that is tested here.
 */
#include "cli/optimize_plan.hpp"

#include <gtest/gtest.h>

#include "cli_support.hpp"
#include "common/console.hpp"

using namespace dxfclean::cli;

TEST(OptimizePlan, OutputNames) {
    struct Case {
        Source source;
        std::optional<std::string> out_dir;
        OutputFormat format;
        const char* output;
    };
    // Only the last extension is replaced, in either case: part.rev.dxf keeps "part.rev". The
    // second member of a source matters only with an output folder: "sub/" is ignored when the
    // result goes beside its source, while "s/t/" reappears as out/s/t/. An output folder ending
    // in a slash does not get a second one.
    const Case cases[] = {
        {{"/work/plate.DXF", ""}, std::nullopt, OutputFormat::dxf, "/work/plate[最適化済み].dxf"},
        {{"/cad/part.rev.dxf", ""}, std::nullopt, OutputFormat::svg, "/cad/part.rev[最適化済み].svg"},
        {{"rel.dxf", ""}, std::nullopt, OutputFormat::json, "rel[最適化済み].json"},
        {{"d/sub/rel.dxf", "sub/"}, std::nullopt, OutputFormat::dxf, "d/sub/rel[最適化済み].dxf"},
        {{"/a/plate.dxf", ""}, "out", OutputFormat::dxf, "out/plate[最適化済み].dxf"},
        {{"/a/plate.dxf", ""}, "/tmp/o/", OutputFormat::dxf, "/tmp/o/plate[最適化済み].dxf"},
        {{"/a/s/t/plate.dxf", "s/t/"}, "out", OutputFormat::svg, "out/s/t/plate[最適化済み].svg"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(output_path_for(c.source, c.out_dir, c.format), c.output) << c.source.path;
}

namespace {

// The plan as lines relative to the scratch folder: "src -> output" (with " after N,M" for the
// rivals of the file) or "src: skipped: reason", in plan order.
std::vector<std::string> describe(const Plan& plan, const clitest::TempDir& dir) {
    const std::string root = dir.root.string() + "/";
    // Cuts the scratch folder off the front, as its name changes with each process; a path outside
    // it is shown in full.
    const auto rel = [&](std::string path) {
        return path.rfind(root, 0) == 0 ? path.substr(root.size()) : path;
    };
    std::vector<std::string> lines;
    for (const PlannedFile& f : plan.files) {
        std::string line = rel(f.source) + " -> ";
        // Each part ends in a space, and the one left over at the end is cut off when the line is
        // stored.
        for (const PlannedOutput& o : f.outputs) line += rel(o.path) + " ";
        if (!f.problem.empty()) line += "problem ";
        // The numbers are positions in plan.files: "after 0" points to the first planned file,
        // whose output has the same path.
        for (std::size_t r : f.rivals) line += "after " + std::to_string(r) + " ";
        lines.push_back(line.substr(0, line.size() - 1));
    }
    // Skipped entries come after all planned files, wherever their inputs stood, as "src: reason".
    for (const Plan::Skipped& s : plan.skipped) lines.push_back(rel(s.source) + ": " + s.reason);
    return lines;
}

}  // namespace

// Folder structure below a named folder is mirrored under -o; only outputs that really coincide
// make rivals; a file reached twice is skipped.
TEST(OptimizePlan, MirrorsNamedFoldersUnderTheOutputFolder) {
    struct Case {
        std::vector<std::string> inputs;  // relative to the scratch folder; "/" kept at the end
        bool into_out;
        std::vector<std::string> plan;
    };
    const std::string m = "[最適化済み]";
    // "d" and "d/" must give the same plan, and without an output folder nothing is mirrored. A
    // file named directly brings no folder part, so d/s/t/part.dxf lands in out/ itself and meets
    // the one from d/u there. In the sixth entry "d/s" already finds both files; naming one again
    // and then "d/s/" adds three skipped lines, in the order of the inputs.
    const Case cases[] = {
        {{"d"}, true,
         {"d/part.dxf -> out/part" + m + ".dxf", "d/s/part.dxf -> out/s/part" + m + ".dxf",
          "d/s/t/part.dxf -> out/s/t/part" + m + ".dxf",
          "d/u/part.dxf -> out/u/part" + m + ".dxf"}},
        {{"d/"}, true,
         {"d/part.dxf -> out/part" + m + ".dxf", "d/s/part.dxf -> out/s/part" + m + ".dxf",
          "d/s/t/part.dxf -> out/s/t/part" + m + ".dxf",
          "d/u/part.dxf -> out/u/part" + m + ".dxf"}},
        {{"d"}, false,
         {"d/part.dxf -> d/part" + m + ".dxf", "d/s/part.dxf -> d/s/part" + m + ".dxf",
          "d/s/t/part.dxf -> d/s/t/part" + m + ".dxf",
          "d/u/part.dxf -> d/u/part" + m + ".dxf"}},
        {{"d/s/t/part.dxf", "d/u"}, true,
         {"d/s/t/part.dxf -> out/part" + m + ".dxf", "d/u/part.dxf -> out/part" + m + ".dxf after 0"}},
        {{"d/s", "e/s"}, true,
         {"d/s/part.dxf -> out/part" + m + ".dxf", "d/s/t/part.dxf -> out/t/part" + m + ".dxf",
          "e/s/part.dxf -> out/part" + m + ".dxf after 0",
          "e/s/part" + m + ".dxf: the output of an earlier run"}},
        {{"d/s", "d/s/t/part.dxf", "d/s/"}, true,
         {"d/s/part.dxf -> out/part" + m + ".dxf", "d/s/t/part.dxf -> out/t/part" + m + ".dxf",
          "d/s/t/part.dxf: collected a second time", "d/s/part.dxf: collected a second time",
          "d/s/t/part.dxf: collected a second time"}},
        {{"e"}, true,
         {"e/s/part.dxf -> out/s/part" + m + ".dxf", "e/s/part" + m + ".dxf: the output of an earlier run"}},
    };
    clitest::TempDir dir;
    // One tree serves all entries. The last file carries the output suffix beside its source
    // e/s/part.dxf, which makes it look like a result and not like a drawing to optimise.
    for (const char* f : {"d/part.dxf", "d/s/part.dxf", "d/s/t/part.dxf", "d/u/part.dxf",
                          "e/s/part.dxf", "e/s/part[最適化済み].dxf"})
        dir.write(f, "");
    for (const Case& c : cases) {
        std::vector<std::string> inputs;
        // Joining to the scratch folder keeps a slash at the end, so "d/" reaches collect_sources
        // as written.
        for (const std::string& input : c.inputs) inputs.push_back(dir.path(input));
        const std::optional<std::string> out =
            c.into_out ? std::optional(dir.path("out")) : std::nullopt;
        // Lives until the end of this round, so console lines from collecting and planning do not
        // mix with the test output.
        dxfclean::console::Capture quiet;
        const Plan plan = plan_outputs(collect_sources(inputs), out, {OutputFormat::dxf});
        EXPECT_EQ(describe(plan, dir), c.plan) << c.inputs.front();
    }
}

TEST(OptimizePlan, RefusesOutputsThatAreLinksToSources) {
    clitest::TempDir dir;
    const std::string a = dir.write("x/a.dxf", "");
    const std::string c = dir.write("x/c.dxf", "");
    // The link sits exactly where the svg output of c.dxf would go and points to a.dxf, so writing
    // through it would overwrite another source of the same run.
    std::filesystem::create_symlink(a, dir.path("x/c[最適化済み].svg"));
    const Plan plan = plan_outputs({{a, ""}, {c, ""}}, std::nullopt,
                                   {OutputFormat::dxf, OutputFormat::svg});
    // The file with the problem stays in the plan instead of moving to the skipped ones, so both
    // are counted and the positions match the inputs.
    ASSERT_EQ(plan.files.size(), 2u);
    EXPECT_EQ(plan.files[0].problem, "");
    EXPECT_NE(plan.files[1].problem.find("is a link to a source file"), std::string::npos);
}

// A hard-linked copy is a file of its own beside its source, but the same file when both would
// go to one output.
TEST(OptimizePlan, HardLinkedCopyIsSkippedOnlyWhenHeadedForTheSameOutput) {
    clitest::TempDir dir;
    const std::string a = dir.write("x/plate.dxf", "");
    const std::string b = dir.path("y/plate.dxf");
    std::filesystem::create_directories(dir.path("y"));
    // Two names for one file on disk: the paths differ, so only the file's identity can show that
    // they are the same.
    std::filesystem::create_hard_link(a, b);
    // Each result goes into its own folder, x or y, so there is no clash and both names are
    // planned.
    const Plan beside = plan_outputs({{a, ""}, {b, ""}}, std::nullopt, {OutputFormat::dxf});
    EXPECT_EQ(beside.files.size(), 2u);
    // Both names now lead to out/plate[最適化済み].dxf. Two different drawings would become rivals
    // here; the same file under a second name is dropped, as it would only give the same result
    // again.
    const Plan into_dir = plan_outputs({{a, ""}, {b, ""}}, dir.path("out"), {OutputFormat::dxf});
    EXPECT_EQ(into_dir.files.size(), 1u);
    ASSERT_EQ(into_dir.skipped.size(), 1u);
    EXPECT_EQ(into_dir.skipped[0].reason, "collected a second time");
}
