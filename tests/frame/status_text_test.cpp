// The texts of the preview window's status bar.
#include "frame/status_text.hpp"

#include <gtest/gtest.h>

using namespace dxfclean;
using namespace dxfclean::frame;

// One closed path and two open ones make 3, 1 and 2. The overlap count is the length of the span
// list passed beside the paths.
TEST(StatusText, CountsOfADrawing) {
    const PathList paths{Path{{{0, 0}, {1, 0}, {1, 1}}, true}, Path{{{0, 0}, {1, 1}}, false},
                         Path{{{2, 2}, {3, 3}}, false}};
    EXPECT_EQ(counts_text(count_drawing(paths, {{{0, 0}, {1, 0}}})),
              "パス 3 · 閉 1 · 開 2 · 重なり 1");
    // An empty drawing still names each count as 0, where ignored_text and hidden_text give an
    // empty text for an empty list.
    EXPECT_EQ(counts_text(count_drawing({}, {})), "パス 0 · 閉 0 · 開 0 · 重なり 0");
}

TEST(StatusText, SummaryOfARun) {
    cleanup::CleanReport report;
    // The step times add up to 0.8 while the text shows 0.500: the time comes from report.seconds.
    // 被覆 12 is 10 from pass4_skip_tiny plus 2 from pass4, and 微小 stands before it because its
    // first entry, though 0, came first. new_kind has no label and appears under its raw key.
    report.steps = {
        {"pass1", 0.1, 90, {{"reversals_removed", 3}}},
        {"pass3", 0.2, 90, {{"ends_trimmed", 0}, {"points_removed", 40}}},
        {"pass4_skip_tiny", 0.1, 80, {{"tiny_removed", 0}, {"covered_removed", 10}}},
        {"pass5", 0.3, 60, {{"joins_made", 20}, {"paths_closed", 5}, {"new_kind", 2}}},
        {"pass4", 0.1, 57, {{"tiny_removed", 1}, {"covered_removed", 2}}},
    };
    report.closed = 50;
    report.open = 7;
    report.overlaps = 4;
    report.seconds = 0.5;
    // Counts summed by kind over the steps, in the order they first appear; nothing for kinds
    // that changed nothing, nor for points.
    EXPECT_EQ(clean_summary_text(report, 100, 57),
              "最適化 0.500 秒: 閉 50 · 開 7 · 重なり 4 · パス 100 → 57 "
              "(折り返し 3, 微小 1, 被覆 12, 結合 20, 閉合 5, new_kind 2)");

    report.steps = {};
    EXPECT_EQ(clean_summary_text(report, 57, 57),
              "最適化 0.500 秒: 閉 50 · 開 7 · 重なり 4 · パス 57 → 57");

    // A failed run gives the error in place of the time and the path counts; the closed, open and
    // overlap counts stay.
    report.failed = true;
    report.error = "pass2 broke";
    EXPECT_EQ(clean_summary_text(report, 100, 100),
              "最適化エラー: pass2 broke · 閉 50 · 開 7 · 重なり 4");
}

TEST(StatusText, WhatImportLeftOut) {
    EXPECT_EQ(ignored_text({}), "");
    EXPECT_EQ(ignored_text({{"TEXT", 12}, {"HATCH", 3}}), "無視: TEXT 12 · HATCH 3");
    // Short: the four most frequent.
    EXPECT_EQ(ignored_text({{"TEXT", 9}, {"HATCH", 5}, {"MTEXT", 4}, {"POINT", 2}, {"SOLID", 1}}),
              "無視: TEXT 9 · HATCH 5 · MTEXT 4 · POINT 2 · …");
}

TEST(StatusText, WhatImportLeftOutAsHidden) {
    EXPECT_EQ(hidden_text({}), "");
    EXPECT_EQ(hidden_text({{"construction", 7}}), "非表示: construction 7");
    // The list is cut by position, not by size: e has the highest count, 5, and is the one
    // dropped.
    EXPECT_EQ(hidden_text({{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}, {"e", 5}}),
              "非表示: a 1 · b 2 · c 3 · d 4 · …");
}

TEST(StatusText, FailuresAndJumps) {
    EXPECT_EQ(load_failure_text("cannot read 'a.dxf'"),
              "読み込めませんでした: cannot read 'a.dxf'");
    EXPECT_EQ(problem_text(ProblemSpot{ProblemKind::open_end, 3, 17, {}, {}}), "開いた端 3 / 17");
    EXPECT_EQ(problem_text(ProblemSpot{ProblemKind::overlap, 2, 5, {}, {}}), "重なり 2 / 5");
    EXPECT_EQ(problem_text(std::nullopt), "残った問題はありません");
}

// A run with the user's own tolerance or gap names them after its time, where a narrow status
// bar still shows them; with the defaults the summary is the one above, word for word.
TEST(StatusText, SummaryNamesTheUsersSettings) {
    cleanup::CleanReport report;
    report.closed = 3;
    report.seconds = 0.25;
    struct Case {
        double tolerance;
        bool given;
        double gap;
        const char* settings;
    };
    // The flag, not the value, tells whether the tolerance is the user's; a gap other than 2 is
    // the user's. Either one brings out both values, with an automatic tolerance marked 自動.
    // 0.022000000000000002 prints as 0.022, without the noise of the double.
    const Case cases[] = {
        {0.022000000000000002, false, 2, ""},
        {0.022000000000000002, false, 5, " (許容差 自動 0.022, 隙間 5)"},
        {0.5, true, 2, " (許容差 0.5, 隙間 2)"},
        {1e-05, true, 0.25, " (許容差 1e-05, 隙間 0.25)"},
    };
    for (const Case& c : cases) {
        report.tolerance = c.tolerance;
        report.tolerance_given = c.given;
        report.gap = c.gap;
        EXPECT_EQ(clean_summary_text(report, 5, 3), std::string("最適化 0.250 秒") + c.settings +
                                                        ": 閉 3 · 開 0 · 重なり 0 · パス 5 → 3");
    }
    // The report still holds the values of the last case, 1e-05 and 0.25, so the error text names
    // those.
    report.failed = true;
    report.error = "x";
    EXPECT_EQ(clean_summary_text(report, 5, 3),
              "最適化エラー (許容差 1e-05, 隙間 0.25): x · 閉 3 · 開 0 · 重なり 0");
}

TEST(StatusText, SummaryNamesTheTravelWhenTheCutOrderRan) {
    cleanup::CleanReport report;
    report.steps = {{"order", 0.01, 12, {{"senses_changed", 3}}}};
    report.closed = 12;
    report.seconds = 0.25;
    report.travel = cleanup::Travel{5892.5, 1300.5};  // halves go to the even neighbour
    EXPECT_EQ(clean_summary_text(report, 12, 12),
              "最適化 0.250 秒: 閉 12 · 開 0 · 重なり 0 · パス 12 → 12 (向き反転 3) · "
              "空送り 5892 → 1300");
    // 1e12 + 0.4 lies beyond a 32-bit int and must still come out in full digits, without an
    // exponent.
    EXPECT_EQ(travel_text({1e12 + 0.4, 0}), "空送り 1000000000000 → 0");
}
