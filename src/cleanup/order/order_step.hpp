#pragma once
// The step "order" as the optimisation run and "run --steps" take it: the cut order when it is
// asked for (or always, for "run --steps order"), the senses of the direction asked for.

#include <optional>
#include <string_view>

#include "cleanup/clean_report.hpp"
#include "cleanup/clean_settings.hpp"
#include "model/geometry.hpp"

namespace dxfclean::cleanup {

inline constexpr std::string_view order_step_name = "order";

// Changes: "senses_changed" when a direction is given. `travel` gets the rapid moves before and
// after; when it already holds some from an earlier order step, its "before" stays.
StepChanges run_order_step(PathList& paths, const CleanSettings& settings,
                           std::optional<Travel>& travel, bool reorder_always = false);

}  // namespace dxfclean::cleanup
