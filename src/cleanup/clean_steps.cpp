/*
 * Binds the six passes to one call shape, so that a caller can run them from a table or look one
 * up by name. Each wrapper hands its pass the setting it needs, the gap for pass 5 and the
 * optional tolerance for the others, and turns the returned counts into named changes. A wrapper
 * neither times itself nor catches anything; that is left to the reporting runner at the end,
 * which works with any callable of the right shape.
 */
#include "cleanup/clean_steps.hpp"

#include <chrono>

#include "cleanup/pass1.hpp"
#include "cleanup/pass2.hpp"
#include "cleanup/pass3.hpp"
#include "cleanup/pass4.hpp"
#include "cleanup/pass5.hpp"

namespace dxfclean::cleanup {
namespace {

StepChanges run_pass1(PathList& paths, const CleanSettings& settings) {
    return {{"reversals_removed", pass1(paths, settings.tolerance)}};
}

StepChanges run_pass2(PathList& paths, const CleanSettings& settings) {
    return {{"duplicates_removed", pass2(paths, settings.tolerance)}};
}

StepChanges run_pass3(PathList& paths, const CleanSettings& settings) {
    const TrimCounts c = pass3(paths, settings.tolerance);
    return {{"ends_trimmed", c.ends_trimmed}, {"points_removed", c.points_removed}};
}

StepChanges pass4_changes(const Pass4Counts& c) {
    return {{"tiny_removed", c.tiny_removed}, {"covered_removed", c.covered_removed}};
}

StepChanges run_pass4_skip_tiny(PathList& paths, const CleanSettings& settings) {
    return pass4_changes(pass4(paths, true, settings.tolerance));
}

StepChanges run_pass4(PathList& paths, const CleanSettings& settings) {
    return pass4_changes(pass4(paths, false, settings.tolerance));
}

StepChanges run_pass5(PathList& paths, const CleanSettings& settings) {
    const Pass5Counts c = pass5(paths, settings.gap);
    return {{"joins_made", c.joins_made},
            {"paths_closed", c.paths_closed},
            {"spikes_removed", c.spikes_removed},
            {"self_crossings_split", c.self_crossings_split}};
}

}  // namespace

// The order of the rows is the order of the run: pass 4 appears twice, before pass 5 with its flag
// true and last with it false.
const std::array<CleanStep, 6> clean_steps{{
    {"pass1", run_pass1},
    {"pass2", run_pass2},
    {"pass3", run_pass3},
    {"pass4_skip_tiny", run_pass4_skip_tiny},
    {"pass5", run_pass5},
    {"pass4", run_pass4},
}};

const CleanStep* find_clean_step(std::string_view name) {
    for (const CleanStep& step : clean_steps)
        if (step.name == name) return &step;
    return nullptr;
}

void run_reported(std::string_view name, PathList& paths, std::vector<StepReport>& steps,
                  const std::function<StepChanges(PathList&)>& run) {
    using Clock = std::chrono::steady_clock;
    // The entry is a reference into the vector, so `run` must not append to the same `steps`: a
    // reallocation would leave it dangling.
    StepReport& entry = steps.emplace_back();
    entry.name = name;
    // Filled on the way out, whether the step returns or throws.
    struct Finish {
        StepReport& entry;
        const PathList& paths;
        Clock::time_point start = Clock::now();
        // On a throw the handler below sets `failed` first, then unwinding runs this destructor,
        // so a failed entry still gets its time and path count.
        ~Finish() {
            entry.seconds = std::chrono::duration<double>(Clock::now() - start).count();
            entry.paths = paths.size();
        }
    } finish{entry, paths};
    try {
        entry.changes = run(paths);
    } catch (...) {
        entry.failed = true;
        throw;
    }
}

}  // namespace dxfclean::cleanup
