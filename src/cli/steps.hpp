#pragma once
// The steps of "dxfclean-cli run": parsing the --steps list and running one step on a drawing.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cleanup/by_layer.hpp"
#include "cleanup/clean_report.hpp"
#include "cleanup/clean_settings.hpp"
#include "cleanup/optimize.hpp"
#include "model/bbox.hpp"
#include "model/geometry.hpp"
#include "model/styles.hpp"

namespace dxfclean::cli {

enum class StepKind {
    pass1,
    pass2,
    pass3,
    pass4,
    pass4_skip_tiny,
    pass5,
    merge_openpath,
    remove_online,
    remove_spike,
    check_selfintersection,
    clean,
    closed_only,
    check_overlap,
    order,
};

struct Step {
    StepKind kind = StepKind::pass1;
    double tol = 0;  // merge_openpath and remove_online only
    bool operator==(const Step&) const = default;
};

// "pass1,merge_openpath=0.5,clean" -> steps in that order. Throws UsageError for an unknown
// step, a missing, superfluous or invalid tolerance, or an empty entry.
std::vector<Step> parse_steps(std::string_view list);

// "MINX,MINY,MAXX,MAXY" with finite numbers and min <= max; throws UsageError otherwise.
Extents parse_extents(std::string_view text);

std::string step_name(const Step& step);

// A drawing as a run of steps sees it: the paths, the stored extents that overlap detection
// works from, and the overlaps last found (none until detection runs).
struct StepState {
    PathList paths;
    Extents extents;
    std::optional<std::vector<OverlapSpan>> overlaps;
    // The tolerance of passes 1 to 4 and the gap of pass 5 (also inside "clean").
    cleanup::CleanSettings settings;
    // The drawing's layers and colours; with `by_layer`, "clean" and "check_overlap" work on
    // each layer as a drawing of its own.
    DrawingStyles styles;
    bool by_layer = false;
    // The rapid moves before the first and after the last step "order", once one ran.
    std::optional<cleanup::Travel> travel;
};

// Runs one step. A failure of a single step propagates as an exception; "clean" reports its own
// failure as the optimisation does ("OnClean エラー: ..." and a trace) and returns false.
// Steps that change the drawing drop overlaps found earlier, which no longer describe it.
// When `report` is given, what the step did is appended to its steps (the six pass steps for
// "clean"), and a failure sets its failed flag and error. `each_layer` hears of each layer as
// "clean" cleans it layer by layer.
bool run_step(const Step& step, StepState& state, cleanup::CleanReport* report = nullptr,
              const cleanup::StepHook& hook = {}, const cleanup::LayerHook& each_layer = {});

}  // namespace dxfclean::cli
