// The report of the optimisation run: each drawing below holds one known defect, and every count
// of every step must be exactly what that defect gives, all others 0.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "cleanup/clean_steps.hpp"
#include "cleanup/optimize.hpp"
#include "common/console.hpp"
#include "path_builders.hpp"

// GCC 12 warns falsely about vectors inside braced tables of cases.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

using namespace dxfclean;

namespace {

using test::closed;
using test::open;
using test::square;

struct Case {
    const char* defect;
    PathList drawing;
    std::map<std::string, std::size_t> expected;  // "step.count" -> count; every other count 0
    std::size_t closed, open;
};

}  // namespace

TEST(CleanReport, EachStepCountsExactlyTheDefectItRemoves) {
    const Case cases[] = {
        {"nothing to clean", {square(0, 0, 40)}, {}, 1, 0},
        {"two reversal points in one path",
         {open({{0, 0}, {50, 0}, {20, 0}, {20, 40}, {20, 10}, {40, 10}})},
         {{"pass1.reversals_removed", 2}},
         0,
         1},
        {"one duplicate",
         {square(0, 0, 40), square(0, 0, 40)},
         {{"pass2.duplicates_removed", 1}},
         1,
         0},
        // The first line's last segment lies on the second line, its middle one partly: one
        // point goes and a cut point takes the place of the other; the ends then meet and join.
        {"one doubled end",
         {open({{0, 0}, {38, 0}, {44, 0}, {46, 0}}), open({{40, 0}, {100, 0}, {100, 50}})},
         {{"pass3.ends_trimmed", 1}, {"pass3.points_removed", 1}, {"pass5.joins_made", 1}},
         0,
         1},
        {"one line on a square's edge",
         {square(0, 0, 40), open({{10, 0}, {30, 0}})},
         {{"pass4_skip_tiny.covered_removed", 1}},
         1,
         0},
        {"one tiny line",
         {square(0, 0, 200), open({{100, 100}, {100.3, 100}})},
         {{"pass4.tiny_removed", 1}},
         1,
         0},
        {"two halves of a square",
         {open({{0, 0}, {40, 0}, {40, 40}}), open({{40, 40}, {0, 40}, {0, 0}})},
         {{"pass5.joins_made", 1}, {"pass5.paths_closed", 1}},
         1,
         0},
        {"one gap of 1.5",
         {open({{0, 1.5}, {0, 40}, {40, 40}, {40, 0}, {0, 0}})},
         {{"pass5.paths_closed", 1}},
         1,
         0},
        // The return leg overshoots the base too far for a reversal, so only spike removal cuts it.
        {"one spike",
         {open({{-12, -20}, {-12, 0}, {0, 0}, {10, 0}, {-12, 0.5}, {-12, 20}})},
         {{"pass5.spikes_removed", 1}},
         0,
         1},
        {"one self-crossing",
         {closed({{0, 0}, {20, 20}, {20, 0}, {0, 20}})},
         {{"pass5.self_crossings_split", 1}},
         2,
         0},
    };
    for (const Case& c : cases) {
        PathList paths = c.drawing;
        cleanup::CleanReport report;
        console::Capture quiet;
        ASSERT_TRUE(cleanup::run_clean_steps(paths, report)) << c.defect;

        ASSERT_EQ(report.steps.size(), cleanup::clean_steps.size()) << c.defect;
        std::map<std::string, std::size_t> nonzero;
        for (std::size_t s = 0; s < report.steps.size(); ++s) {
            const cleanup::StepReport& step = report.steps[s];
            EXPECT_EQ(step.name, cleanup::clean_steps[s].name) << c.defect;
            EXPECT_FALSE(step.changes.empty()) << c.defect << " " << step.name;
            EXPECT_FALSE(step.failed) << c.defect << " " << step.name;
            for (const auto& [name, count] : step.changes)
                if (count != 0) nonzero[step.name + "." + name] = count;
        }
        EXPECT_EQ(nonzero, c.expected) << c.defect;
        EXPECT_EQ(report.steps.back().paths, paths.size()) << c.defect;
        EXPECT_EQ(report.closed, c.closed) << c.defect;
        EXPECT_EQ(report.open, c.open) << c.defect;
        EXPECT_FALSE(report.failed) << c.defect;
    }
}

// Coordinates so far out that no grid can index them make a pass fail part-way.
TEST(CleanReport, AFailureEndsTheReportAtTheFailingStep) {
    PathList paths{open({{1e300, 0}, {1e300, 5}, {1e300, 9}}), open({{1e300, 10}, {1e300, 20}}),
                   open({{1e300, 0}, {1e300, 5}})};
    cleanup::CleanReport report;
    console::Capture cap;
    EXPECT_FALSE(cleanup::run_clean_steps(paths, report));

    ASSERT_TRUE(report.failed);
    EXPECT_EQ(cap.lines(), "OnClean エラー: " + report.error + "\n");
    ASSERT_FALSE(report.steps.empty());
    EXPECT_LT(report.steps.size(), cleanup::clean_steps.size());
    EXPECT_TRUE(report.steps.back().failed);
    EXPECT_TRUE(report.steps.back().changes.empty());
    EXPECT_EQ(report.steps.back().paths, paths.size());
    EXPECT_EQ(report.open, 3u);
}

TEST(CleanReport, OpenPathDeletionCountsWhatItRemoves) {
    PathList paths{open({{0, 0}, {1, 0}}), square(0, 0, 1), open({{0, 0}, {0, 1}}),
                   square(5, 5, 1)};
    const PathList kept = cleanup::closed_only(paths);
    EXPECT_EQ(cleanup::remove_open_paths(paths), 2u);
    EXPECT_EQ(paths, kept);
}
