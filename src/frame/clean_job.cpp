#include "frame/clean_job.hpp"

#include <array>
#include <exception>

#include "cleanup/by_layer.hpp"
#include "cleanup/cancel.hpp"
#include "cleanup/check_overlap.hpp"

namespace dxfclean::frame {
namespace {

constexpr std::array<std::string_view, std::size(cleanup::clean_step_names)> pass_texts = {
    "折り返しの削除", "重複パスの削除",           "端の重なりの切り詰め",
    "被覆パスの削除", "結合と閉合",               "微小パスと被覆パスの削除",
};
constexpr std::string_view overlap_text = "重なりの検出";

// The index of a step the hook names: a pass step by its place, anything else (the cut order)
// after the pass steps.
std::size_t step_index(std::string_view name) {
    for (std::size_t i = 0; i < std::size(cleanup::clean_step_names); ++i)
        if (cleanup::clean_step_names[i] == name) return i;
    return std::size(cleanup::clean_step_names);
}

}  // namespace

std::string_view CleanJob::step_text(std::size_t index) const {
    if (index < pass_texts.size()) return pass_texts[index];
    if (index + 1 == steps()) return overlap_text;
    if (index + 2 == steps()) return settings_.cut_order ? "切断順を整える" : "切断方向を揃える";
    return {};
}

CleanJob::CleanJob(PathList paths, const Extents& extents, cleanup::StepHook hook,
                   std::function<void()> ended, const cleanup::CleanSettings& settings,
                   const DrawingStyles* by_layer)
    : settings_(settings),
      by_layer_(by_layer != nullptr),
      styles_(by_layer ? *by_layer : DrawingStyles()) {
    thread_ = std::thread(&CleanJob::run, this, std::move(paths), extents, std::move(hook),
                          std::move(ended));
}

CleanJob::~CleanJob() {
    cancel();
    if (thread_.joinable()) thread_.join();
}

CleanOutcome CleanJob::take_outcome() {
    if (thread_.joinable()) thread_.join();
    return std::move(outcome_);
}

void CleanJob::run(PathList paths, Extents extents, cleanup::StepHook hook,
                   std::function<void()> ended) {
    CleanOutcome& out = outcome_;
    {
        console::ScopedSink recorded(out.console);
        cleanup::CancelScope scope(stop_);
        const cleanup::StepHook watch = [&](std::string_view step, bool finished) {
            if (!finished) step_.store(step_index(step));
            if (hook) hook(step, finished);
        };
        try {
            // Reports its own failure ("OnClean エラー: ...") and keeps what the steps did.
            if (by_layer_)
                cleanup::run_clean_steps_by_layer(paths, styles_, out.report, settings_, watch);
            else
                cleanup::run_clean_steps(paths, out.report, settings_, watch);
            cleanup::cancel_point();
            step_.store(steps() - 1);
            try {
                if (by_layer_)
                    cleanup::check_overlap_by_layer(paths, styles_, extents, out.overlaps);
                else
                    cleanup::check_overlap(paths, extents, out.overlaps);
            } catch (const std::exception&) {
                out.overlaps_failed = true;
            }
            cleanup::cancel_point();
        } catch (const cleanup::RunCancelled&) {
            out.cancelled = true;
        } catch (...) {
            // Nothing else leaves the steps' own guard but a failure to record their lines; the
            // window then keeps its drawing as if the run had been stopped.
            out.cancelled = true;
        }
    }
    out.paths = std::move(paths);
    ended_.store(true);
    if (ended) ended();
}

}  // namespace dxfclean::frame
