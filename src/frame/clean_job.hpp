#pragma once
// One optimisation run of a window, on a thread of its own: the six pass steps and the overlap
// detection on a copy of a tab's drawing, so that the window goes on painting, resizing and
// scrolling meanwhile. The window polls how far the run is, may ask it to stop, and takes its
// outcome when it has ended. This is the one place the window calls the cleanup from.

#include <atomic>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "cleanup/clean_report.hpp"
#include "cleanup/optimize.hpp"
#include "common/ordered_capture.hpp"
#include "model/bbox.hpp"
#include "model/geometry.hpp"
#include "model/styles.hpp"

namespace dxfclean::frame {

// The steps a run goes through, in order: the six pass steps, then overlap detection; a run that
// puts the paths in cut order or turns their senses has that step before overlap detection.
inline constexpr std::size_t clean_job_steps = std::size(cleanup::clean_step_names) + 1;

struct CleanOutcome {
    bool cancelled = false;
    PathList paths;  // after the steps (as far as they got when one failed)
    std::vector<OverlapSpan> overlaps;
    bool overlaps_failed = false;  // detection failed: `overlaps` holds what it found until then
    cleanup::CleanReport report;
    console::OrderedCapture
        console;  // the run's lines and traces, to be shown on the window's thread
};

class CleanJob {
  public:
    // Starts the run on `paths` with the overlap tolerances of `extents` (the canvas's stored
    // extents). `hook` sees the pass steps start and end, on the run's thread. `ended` is called
    // once, on the run's thread, when the run has stopped for whatever reason. `settings` are
    // the user's tolerance and gap. With `by_layer` (the drawing's layers), each layer is
    // cleaned, and searched for overlaps, as a drawing of its own.
    CleanJob(PathList paths, const Extents& extents, cleanup::StepHook hook,
             std::function<void()> ended, const cleanup::CleanSettings& settings = {},
             const DrawingStyles* by_layer = nullptr);
    // Asks the run to stop and waits for it: nothing of a run outlives its job.
    ~CleanJob();
    CleanJob(const CleanJob&) = delete;
    CleanJob& operator=(const CleanJob&) = delete;

    // Asks the run to stop at its next safe point; returns at once.
    void cancel() { stop_.store(true); }
    bool cancel_requested() const { return stop_.load(); }

    // How many steps the run goes through, the step now running (0 to steps() - 1), its Japanese
    // name as the progress window shows it, and whether the run has ended. Layer by layer the
    // pass steps come round once per layer.
    std::size_t steps() const { return clean_job_steps + (settings_.orders() ? 1 : 0); }
    std::size_t current_step() const { return step_.load(); }
    std::string_view step_text(std::size_t index) const;
    bool ended() const { return ended_.load(); }

    // Waits for the run to end and gives its outcome; call once.
    CleanOutcome take_outcome();

  private:
    void run(PathList paths, Extents extents, cleanup::StepHook hook, std::function<void()> ended);

    std::atomic<bool> stop_{false};
    std::atomic<std::size_t> step_{0};
    std::atomic<bool> ended_{false};
    const cleanup::CleanSettings settings_;
    const bool by_layer_;
    const DrawingStyles styles_;
    CleanOutcome outcome_;  // written by the run's thread only until ended_ is set
    std::thread thread_;
};

}  // namespace dxfclean::frame
