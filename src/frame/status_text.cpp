#include "frame/status_text.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>
#include <utility>

namespace dxfclean::frame {
namespace {

const std::string separator = " · ";

// The change counts of the run's steps, named for the user; the points that trimming removed
// are left out, as every other count is of paths or places.
bool shown_change(std::string_view key) {
    return key != "points_removed";
}

std::string_view change_label(std::string_view key) {
    static constexpr std::pair<std::string_view, std::string_view> labels[] = {
        {"reversals_removed", "折り返し"},
        {"duplicates_removed", "重複"},
        {"ends_trimmed", "端の重なり"},
        {"tiny_removed", "微小"},
        {"covered_removed", "被覆"},
        {"joins_made", "結合"},
        {"paths_closed", "閉合"},
        {"spikes_removed", "スパイク"},
        {"self_crossings_split", "自己交差"},
        {"senses_changed", "向き反転"},
    };
    for (const auto& [name, label] : labels)
        if (name == key) return label;
    return key;  // a kind added later still shows, under its own name
}

// Sums of each kind over all steps, in the order the kinds first appear.
cleanup::StepChanges summed_changes(const cleanup::CleanReport& report) {
    cleanup::StepChanges sums;
    for (const cleanup::StepReport& step : report.steps) {
        for (const auto& [key, count] : step.changes) {
            auto it = sums.begin();
            while (it != sums.end() && it->first != key) ++it;
            if (it == sums.end()) {
                sums.emplace_back(key, count);
            } else {
                it->second += count;
            }
        }
    }
    return sums;
}

std::string remaining_text(std::size_t closed, std::size_t open, std::size_t overlaps) {
    return "閉 " + std::to_string(closed) + separator + "開 " + std::to_string(open) + separator +
           "重なり " + std::to_string(overlaps);
}

// Seconds to the millisecond, whatever the process locale.
std::string seconds_text(double seconds) {
    char buffer[32];
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, seconds, std::chars_format::fixed, 3);
    return end.ec == std::errc() ? std::string(buffer, end.ptr) : std::string("?");
}

// Rounded to a whole number (halves to even), whatever the process locale.
std::string whole_number(double value) {
    char buffer[400];
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, std::nearbyint(value), std::chars_format::fixed, 0);
    return end.ec == std::errc() ? std::string(buffer, end.ptr) : std::string("?");
}

// Six significant digits, whatever the process locale: a derived tolerance of
// 0.022000000000000002 shows as 0.022.
std::string distance_shown(double value) {
    char buffer[32];
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    return end.ec == std::errc() ? std::string(buffer, end.ptr) : std::string("?");
}

// The tolerance and gap of a run whose settings are not the defaults, placed where a narrow
// status bar still shows them: " (許容差 自動 0.0035, 隙間 5)". Nothing with the defaults, so that
// the summary of such a run reads as it always has.
std::string settings_text(const cleanup::CleanReport& report) {
    if (!report.tolerance_given && report.gap == cleanup::default_gap) return {};
    return std::string(" (許容差 ") + (report.tolerance_given ? "" : "自動 ") +
           distance_shown(report.tolerance) + ", 隙間 " + distance_shown(report.gap) + ")";
}

}  // namespace

DrawingCounts count_drawing(const PathList& paths, const std::vector<OverlapSpan>& overlaps) {
    DrawingCounts counts;
    counts.paths = paths.size();
    for (const Path& path : paths) ++(path.closed ? counts.closed : counts.open);
    counts.overlaps = overlaps.size();
    return counts;
}

std::string counts_text(const DrawingCounts& counts) {
    return "パス " + std::to_string(counts.paths) + separator +
           remaining_text(counts.closed, counts.open, counts.overlaps);
}

std::string hidden_text(const dxf::LayerCounts& hidden) {
    constexpr std::size_t kShown = 4;
    if (hidden.empty()) return {};
    const dxf::LayerCounts shown(hidden.begin(), hidden.begin() + std::min(hidden.size(), kShown));
    std::string text = "非表示: " + dxf::describe_layer_counts(shown, separator);
    if (hidden.size() > kShown) text += separator + "…";
    return text;
}

std::string ignored_text(const dxf::IgnoredCounts& ignored) {
    constexpr std::size_t kShown = 4;
    if (ignored.empty()) return {};
    const dxf::IgnoredCounts shown(ignored.begin(),
                                   ignored.begin() + std::min(ignored.size(), kShown));
    std::string text = "無視: " + dxf::describe_ignored(shown, separator);
    if (ignored.size() > kShown) text += separator + "…";
    return text;
}

std::string clean_summary_text(const cleanup::CleanReport& report, std::size_t paths_before,
                               std::size_t paths_after) {
    const std::string remaining = remaining_text(report.closed, report.open, report.overlaps);
    if (report.failed)
        return "最適化エラー" + settings_text(report) + ": " + report.error + separator + remaining;
    std::string changes;
    for (const auto& [key, count] : summed_changes(report)) {
        if (count == 0 || !shown_change(key)) continue;
        changes += (changes.empty() ? "" : ", ") + std::string(change_label(key)) + " " +
                   std::to_string(count);
    }
    std::string text = "最適化 " + seconds_text(report.seconds) + " 秒" + settings_text(report) +
                       ": " + remaining + separator +
                       "パス " + std::to_string(paths_before) + " → " + std::to_string(paths_after);
    if (!changes.empty()) text += " (" + changes + ")";
    if (report.travel) text += separator + travel_text(*report.travel);
    return text;
}

std::string travel_text(const cleanup::Travel& travel) {
    return "空送り " + whole_number(travel.before) + " → " + whole_number(travel.after);
}

std::string load_failure_text(const std::string& message) {
    return "読み込めませんでした: " + message;
}

std::string problem_text(const std::optional<ProblemSpot>& spot) {
    if (!spot) return "残った問題はありません";
    const char* kind = spot->kind == ProblemKind::open_end ? "開いた端 " : "重なり ";
    return kind + std::to_string(spot->number) + " / " + std::to_string(spot->of);
}

}  // namespace dxfclean::frame
