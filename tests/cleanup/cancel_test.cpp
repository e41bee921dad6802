// Stopping a run: a stop requested before a step ends the run there with RunCancelled, silently
// and without the failure line; without a stop request, nothing changes.
#include "cleanup/cancel.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "cleanup/optimize.hpp"
#include "common/console.hpp"
#include "path_builders.hpp"

using namespace dxfclean;

TEST(CancelRun, AStopRequestedDuringAStepEndsTheRunBeforeTheNextOne) {
    const PathList drawing{test::square(0, 0, 40), test::open({{0, 0}, {50, 0}, {20, 0}})};
    // A stop during the last step finds no step left to skip; its caller checks after the run.
    for (std::size_t stop_after = 0; stop_after + 1 < std::size(cleanup::clean_step_names);
         ++stop_after) {
        std::atomic<bool> stop = false;
        std::vector<std::string> started;
        const cleanup::StepHook hook = [&](std::string_view step, bool finished) {
            if (!finished) started.emplace_back(step);
            if (finished && started.size() == stop_after + 1) stop = true;
        };
        PathList paths = drawing;
        console::Capture cap;
        cleanup::CancelScope scope(stop);
        EXPECT_THROW(cleanup::run_clean_steps(paths, hook), cleanup::RunCancelled) << stop_after;
        EXPECT_EQ(started.size(), stop_after + 1);
        EXPECT_EQ(cap.lines(), "");
        EXPECT_EQ(cap.traces(), "");
    }
}

TEST(CancelRun, TheLongStepsStopInsideThemselves) {
    // Open strokes far apart: every one of these steps has paths to go through.
    const PathList drawing{test::open({{0, 0}, {10, 0}}), test::open({{100, 0}, {110, 5}}),
                           test::open({{0, 100}, {5, 110}}), test::square(200, 200, 10)};
    for (const char* long_step : {"pass3", "pass4_skip_tiny", "pass5"}) {
        std::atomic<bool> stop = false;
        std::vector<std::string> finished_steps;
        const cleanup::StepHook hook = [&](std::string_view step, bool finished) {
            if (finished) finished_steps.emplace_back(step);
            if (!finished && step == long_step) stop = true;
        };
        PathList paths = drawing;
        cleanup::CancelScope scope(stop);
        EXPECT_THROW(cleanup::run_clean_steps(paths, hook), cleanup::RunCancelled) << long_step;
        ASSERT_FALSE(finished_steps.empty());
        EXPECT_NE(finished_steps.back(), long_step);
    }
}

TEST(CancelRun, WithoutAStopRequestTheRunGoesToItsEnd) {
    std::atomic<bool> stop = false;
    PathList paths{test::square(0, 0, 40)};
    {
        cleanup::CancelScope scope(stop);
        EXPECT_TRUE(cleanup::run_clean_steps(paths));
    }
    // The scope is gone: a set flag no longer reaches this thread.
    stop = true;
    EXPECT_NO_THROW(cleanup::cancel_point());
    EXPECT_TRUE(cleanup::run_clean_steps(paths));
}
