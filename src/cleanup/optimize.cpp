#include "cleanup/optimize.hpp"

#include <chrono>
#include <exception>
#include <string>

#include "cleanup/clean_steps.hpp"
#include "common/console.hpp"

namespace dxfclean::cleanup {
namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

bool run_clean_steps(PathList& paths, CleanReport& report, const StepHook& hook) {
    report = CleanReport{};
    const Clock::time_point run_start = Clock::now();
    Clock::time_point step_start = run_start;
    bool in_step = false;  // a failure then ends the last step's report
    try {
        for (const CleanStep& step : clean_steps) {
            if (hook) hook(step.name, false);
            report.steps.emplace_back().name = step.name;
            in_step = true;
            step_start = Clock::now();
            StepChanges changes = step.run(paths);
            StepReport& done = report.steps.back();
            done.seconds = seconds_since(step_start);
            done.paths = paths.size();
            done.changes = std::move(changes);
            in_step = false;
            if (hook) hook(step.name, true);
        }
    } catch (const std::exception& e) {
        if (in_step) {
            report.steps.back().seconds = seconds_since(step_start);
            report.steps.back().paths = paths.size();
        }
        report.failed = true;
        report.error = e.what();
        console::line(std::string("OnClean エラー: ") + e.what());
        console::trace_exception(e);
    }
    for (const Path& path : paths) ++(path.closed ? report.closed : report.open);
    report.seconds = seconds_since(run_start);
    return !report.failed;
}

bool run_clean_steps(PathList& paths, const StepHook& hook) {
    CleanReport report;
    return run_clean_steps(paths, report, hook);
}

PathList closed_only(const PathList& paths) {
    PathList kept;
    for (const Path& path : paths)
        if (path.closed) kept.push_back(path);
    return kept;
}

std::size_t remove_open_paths(PathList& paths) {
    const std::size_t before = paths.size();
    std::erase_if(paths, [](const Path& path) { return !path.closed; });
    return before - paths.size();
}

}  // namespace dxfclean::cleanup
