/*
 * Checks the text forms a user can give for cleaning steps and extents, and then the effect of one
 * step on the shared state. Step lists are parsed into kind and value pairs, and names are turned
 * back into the same text. Malformed input has to end in UsageError. The last test calls run_step
 * directly on a StepState, where paths, extents and overlaps have to stay consistent with each
 * other.
 */
#include "cli/steps.hpp"

#include <gtest/gtest.h>

#include "cli/usage.hpp"

using namespace dxfclean;
using namespace dxfclean::cli;

TEST(CliSteps, ParsesListsInOrder) {
    EXPECT_EQ(parse_steps("clean"), (std::vector<Step>{{StepKind::clean, 0}}));
    EXPECT_EQ(parse_steps("pass4_skip_tiny,merge_openpath=0.5,pass4,remove_online=1e-3,closed_only,"
                          "check_overlap,pass1"),
              (std::vector<Step>{{StepKind::pass4_skip_tiny, 0},
                                 {StepKind::merge_openpath, 0.5},
                                 {StepKind::pass4, 0},
                                 {StepKind::remove_online, 1e-3},
                                 {StepKind::closed_only, 0},
                                 {StepKind::check_overlap, 0},
                                 {StepKind::pass1, 0}}));
    // Each name has to survive the round trip unchanged: a value of 2 prints as "2" without
    // decimals, and remove_online=0 keeps its "=0" although steps without a value also store 0.
    for (const char* name : {"pass1", "pass2", "pass3", "pass4", "pass4_skip_tiny", "pass5",
                             "remove_spike", "check_selfintersection", "clean", "closed_only",
                             "check_overlap", "merge_openpath=2", "remove_online=0"})
        EXPECT_EQ(step_name(parse_steps(name).at(0)), name);
}

// Empty items, wrong case, missing, negative or non-finite values, values on steps that take none,
// and trailing characters are all errors.
TEST(CliSteps, RejectsWrongLists) {
    for (const char* list : {"", "pass6", "pass1,", ",pass1", "pass1,,pass2", "Pass1",
                             "merge_openpath", "merge_openpath=", "merge_openpath=x",
                             "merge_openpath=-1", "remove_online=nan", "remove_online=inf",
                             "pass1=3", "clean=1", "merge_openpath=1.5x"})
        EXPECT_THROW(parse_steps(list), UsageError) << list;
}

TEST(CliSteps, ParsesExtents) {
    // The order is min x, min y, max x, max y. Equal bounds are accepted, but "2,0,1,1" fails
    // because 2 lies beyond 1.
    EXPECT_EQ(parse_extents("-1,-2.5,3e2,4"), (Extents{-1, -2.5, 300, 4}));
    EXPECT_EQ(parse_extents("0,0,0,0"), (Extents{0, 0, 0, 0}));
    for (const char* text : {"", "1,2,3", "1,2,3,4,5", "1,2,3,x", "2,0,1,1", "0,2,1,1",
                             "0,0,inf,1", "0,0,1,1,"})
        EXPECT_THROW(parse_extents(text), UsageError) << text;
}

TEST(CliSteps, ClosedOnlyRecomputesExtentsFromWhatIsLeft) {
    StepState state;
    state.paths = {{{{0, 0}, {100, 50}}, false},
                   {{{2, 3}, {4, 3}, {4, 7}}, true},
                   {{{-5, 1}, {1, 1}, {1, 2}}, true}};
    // These bounds are far wider than any path, so the expected -5, 1, 4, 7 can only come from the
    // two closed paths that remain.
    state.extents = {-50, -50, 500, 500};
    // An empty list still counts as a result, so the step has to reset the optional itself.
    state.overlaps = std::vector<OverlapSpan>{};
    ASSERT_TRUE(run_step({StepKind::closed_only, 0}, state));
    EXPECT_EQ(state.paths.size(), 2u);
    EXPECT_EQ(state.paths[0].points[0], (Point{2, 3}));
    EXPECT_EQ(state.extents, (Extents{-5, 1, 4, 7}));
    EXPECT_FALSE(state.overlaps.has_value());  // found on a drawing that no longer exists

    // With no closed path left the step still succeeds, and the extents fall back to zeros instead
    // of keeping the previous box.
    state.paths = {{{{0, 0}, {1, 1}}, false}};
    ASSERT_TRUE(run_step({StepKind::closed_only, 0}, state));
    EXPECT_TRUE(state.paths.empty());
    EXPECT_EQ(state.extents, (Extents{0, 0, 0, 0}));
}
