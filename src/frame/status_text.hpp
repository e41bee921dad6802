#pragma once
// The texts of the preview window's status bar:
//   counts of the selected tab     "パス 812 · 閉 800 · 開 12 · 重なり 3"
//   after "最適化"                  "最適化 0.842 秒: 閉 800 · 開 12 · 重なり 3 · パス 1204 → 812
//                                   (結合 300, 閉合 20)", on one line
//   after a failed run             "最適化エラー: <message> · 閉 800 · 開 12 · 重なり 3"
//   with the user's own settings   "最適化 0.842 秒 (許容差 自動 0.05, 隙間 5): 閉 800 · …"
//   with the cut order             "… (結合 300, 閉合 20) · 空送り 5893 → 1300"
//   a file that could not be read  "読み込めませんでした: <message>"
//   entities left out at import    "無視: TEXT 12 · HATCH 3", after the counts
//   hidden geometry left out       "非表示: construction 7", after those
//   F3 / Shift+F3                  "開いた端 3 / 17", "重なり 2 / 5", "残った問題はありません"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "cleanup/clean_report.hpp"
#include "dxf/import/import.hpp"
#include "frame/problem_navigator.hpp"
#include "model/geometry.hpp"

namespace dxfclean::frame {

struct DrawingCounts {
    std::size_t paths = 0, closed = 0, open = 0, overlaps = 0;
};

DrawingCounts count_drawing(const PathList& paths, const std::vector<OverlapSpan>& overlaps);

std::string counts_text(const DrawingCounts& counts);

// One line from the run's report; `paths_before` is the path count before the run. The changes
// of all steps are summed by kind; kinds that changed nothing are left out. A run with a tolerance
// or gap of the user's own names them after "最適化 0.500 秒" (or "最適化エラー"):
// " (許容差 0.5, 隙間 5)", or " (許容差 自動 0.0035, 隙間 5)" for a tolerance derived from the
// drawing.
std::string clean_summary_text(const cleanup::CleanReport& report, std::size_t paths_before,
                               std::size_t paths_after);

// The rapid moves before and after the step "order", to whole drawing units: "空送り 5893 → 1300".
std::string travel_text(const cleanup::Travel& travel);

std::string load_failure_text(const std::string& message);

// The entity types import left out of the tab's file, short: "無視: TEXT 12 · HATCH 3", the four
// most frequent and "…" for the rest; "" when nothing was left out.
std::string ignored_text(const dxf::IgnoredCounts& ignored);

// The entities import left out as hidden, by layer: "非表示: construction 7 · hidden 2", the
// first four layers and "…" for the rest; "" when nothing was left out.
std::string hidden_text(const dxf::LayerCounts& hidden);

// Where a jump went; nothing: nothing is left.
std::string problem_text(const std::optional<ProblemSpot>& spot);

}  // namespace dxfclean::frame
