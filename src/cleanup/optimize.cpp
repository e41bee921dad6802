/*
 * Runs the clean steps over one path list, then the ordering step if the settings ask for it, and
 * fills a report with the tolerance, step results, failure, path counts and time. The shorter
 * overloads forward to the one taking settings. The steps edit the same list in turn inside one
 * try block, so an exception skips the rest, while the counts are still taken afterwards. Two
 * helpers drop open paths, one by copying and one in place.
 */
#include "cleanup/optimize.hpp"

#include <chrono>
#include <exception>
#include <string>

#include "cleanup/cancel.hpp"
#include "cleanup/clean_steps.hpp"
#include "cleanup/order/order_step.hpp"
#include "common/console.hpp"
#include "model/bbox.hpp"

namespace dxfclean::cleanup {

bool run_clean_steps(PathList& paths, CleanReport& report, const StepHook& hook) {
    return run_clean_steps(paths, report, CleanSettings{}, hook);
}

bool run_clean_steps(PathList& paths, CleanReport& report, const CleanSettings& settings,
                     const StepHook& hook) {
    using Clock = std::chrono::steady_clock;
    // The reset comes first, so a reused report carries nothing over. The tolerance reported here
    // is measured on the paths before any step changes them.
    report = CleanReport{};
    report.tolerance = get_bbox_tol(paths, settings.tolerance).tol;
    report.tolerance_given = settings.tolerance.has_value();
    report.gap = settings.gap;
    const Clock::time_point start = Clock::now();
    try {
        require_finite_extent(paths);
        for (const CleanStep& step : clean_steps) {
            cancel_point();
            if (hook) hook(step.name, false);
            run_reported(step.name, paths, report.steps,
                         [&](PathList& p) { return step.run(p, settings); });
            // An exception from the step skips this call, so a hook may see a start without its
            // finish.
            if (hook) hook(step.name, true);
        }
        if (settings.orders()) {
            cancel_point();
            if (hook) hook(order_step_name, false);
            run_reported(order_step_name, paths, report.steps,
                         [&](PathList& p) { return run_order_step(p, settings, report.travel); });
            if (hook) hook(order_step_name, true);
        }
    } catch (const std::exception& e) {
        report.failed = true;
        report.error = e.what();
        console::line(std::string("OnClean エラー: ") + e.what());
        console::trace_exception(e);
    }
    for (const Path& path : paths) ++(path.closed ? report.closed : report.open);
    report.seconds = std::chrono::duration<double>(Clock::now() - start).count();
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
    // The closed paths keep their order. With 5 paths, 2 of them open, the size falls to 3 and 2
    // is returned.
    std::erase_if(paths, [](const Path& path) { return !path.closed; });
    return before - paths.size();
}

}  // namespace dxfclean::cleanup
