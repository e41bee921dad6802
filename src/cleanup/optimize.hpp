#pragma once
// The optimisation run shared by the desktop program and the command line tool, and the open-path
// deletion.

#include <cstddef>
#include <functional>
#include <string_view>

#include "cleanup/clean_report.hpp"
#include "cleanup/clean_settings.hpp"
#include "model/geometry.hpp"

namespace dxfclean::cleanup {

// Called before and after each pass step (for timing); may be empty.
using StepHook = std::function<void(std::string_view step, bool finished)>;

// The six pass steps in their fixed order: pass1, pass2, pass3, pass4 without tiny-path removal,
// pass5, pass4. They share one guard: the first failure skips the remaining steps, prints
// "OnClean エラー: <message>" and a trace, and leaves whatever the steps changed until then.
// Returns false after such a failure. `report` is filled with what each step did (see
// clean_steps.hpp for the counts), the failure, and the closed and open paths after the run;
// its overlaps are left to the caller's overlap detection. A stop requested through a CancelScope
// (cancel.hpp) ends the run with RunCancelled before a step, or inside one, and prints nothing.
bool run_clean_steps(PathList& paths, CleanReport& report, const StepHook& hook = {});
// The same with the user's tolerance and gap (see clean_settings.hpp).
bool run_clean_steps(PathList& paths, CleanReport& report, const CleanSettings& settings,
                     const StepHook& hook = {});
bool run_clean_steps(PathList& paths, const StepHook& hook = {});

// Names of the six steps, as the hook receives them.
inline constexpr std::string_view clean_step_names[] = {"pass1", "pass2", "pass3",
                                                        "pass4_skip_tiny", "pass5", "pass4"};

// The closed paths, in their order; open paths are dropped.
PathList closed_only(const PathList& paths);

// The same in place; returns how many open paths it removed.
std::size_t remove_open_paths(PathList& paths);

}  // namespace dxfclean::cleanup
