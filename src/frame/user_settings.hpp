#pragma once
// The user's own settings of the preview windows: the drawing tolerance ("自動", or a value), the
// largest gap that joining and closing bridge, whether "保存" writes arcs as arcs, whether it
// fits curves with lines and arcs ("曲線を円弧で近似") and within what distance, whether
// "最適化" ends by putting the paths in cut order ("切断順を整える") and in which senses; whether a
// drop reads what the CAD program hides too, whether "最適化" cleans each layer on its own and
// whether "保存" keeps each path's layer and colour ("保存時にレイヤーと色を保持").
// They apply to the drops of the start window and to "最適化" and "保存" of every tab of every window, and persist between runs in the
// toolkit's configuration (wxConfigBase::Get(); tests point it at a file of their own). The
// defaults give the program as it always was.

#include <optional>
#include <string>
#include <string_view>

#include "cleanup/clean_settings.hpp"
#include "dxf/write/curve_writing.hpp"

namespace dxfclean::frame {

inline constexpr double default_fit_distance = 0.01;

struct UserSettings {
    std::optional<double> tolerance;  // nothing: derived from the drawing ("自動")
    double gap = cleanup::default_gap;
    bool arcs = false;
    bool fit_arcs = false;
    double fit_distance = default_fit_distance;
    bool cut_order = false;
    cleanup::CutDirection direction = cleanup::CutDirection::keep;
    bool include_hidden = false;  // "非表示の図形も読み込む"
    bool by_layer = false;        // "レイヤーごとに処理"
    bool keep_layers = false;     // "保存時にレイヤーと色を保持"

    cleanup::CleanSettings clean() const {
        cleanup::CleanSettings settings{tolerance, gap};
        settings.cut_order = cut_order;
        settings.direction = direction;
        return settings;
    }
    // How "保存" shapes the paths; fitting wins over arcs found again.
    dxf::CurveWriting writing() const { return {arcs, fit_arcs ? fit_distance : 0.0}; }
    bool operator==(const UserSettings&) const = default;
};

// As stored; a value missing or not usable (not a finite number > 0) reads as its default.
UserSettings load_user_settings();
// Stores and flushes them, so that another window and the next run find them.
void save_user_settings(const UserSettings& settings);

// A distance typed by the user: a finite number > 0 (blanks around it allowed, "." as the
// decimal point whatever the locale); nothing otherwise.
std::optional<double> parse_user_distance(std::string_view text);

// The shortest text that reads back to `value`, for a field the user edits.
std::string distance_text(double value);

}  // namespace dxfclean::frame
