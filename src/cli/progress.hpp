#pragma once
// Progress of a long file on the batch tool's terminal. Once a file's work has taken a second,
// every step that starts prints one line on standard error, "FILE: STEP (12.3 s)", with the
// seconds since the file's work began, and the end prints "FILE: finished (14.1 s)", whether
// the file succeeded or failed (its own lines say which). Short files print nothing. Only when
// standard error is a terminal, so that logs, pipes and the JSON lines stay as they are. Lines
// of files worked on side by side each name their file. Cleaned layer by layer, the steps come
// round once per layer, and each line names its layer: "FILE: pass3 (layer CUT, 12.3 s)".

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "cleanup/by_layer.hpp"
#include "cleanup/optimize.hpp"

namespace dxfclean::cli {

class ProgressLines {
  public:
    using Clock = std::chrono::steady_clock;
    using Write = std::function<void(const std::string& line)>;
    using Now = std::function<Clock::time_point()>;

    // Shown when standard error is a terminal; lines go there.
    explicit ProgressLines(std::string file);
    // For tests: whether lines are shown, where they go and the clock.
    ProgressLines(std::string file, bool shown, Write write, Now now);
    ~ProgressLines();
    ProgressLines(const ProgressLines&) = delete;
    ProgressLines& operator=(const ProgressLines&) = delete;

    // Step `name` starts.
    void step(std::string_view name);
    // A hook for the optimisation run that calls step() as each of its steps starts.
    cleanup::StepHook hook();
    // A hook for the run layer by layer: the lines of the steps that follow name the layer.
    cleanup::LayerHook layer_hook();

  private:
    double elapsed() const;

    std::string file_;
    bool shown_;
    Write write_;
    Now now_;
    Clock::time_point start_;
    bool printed_ = false;
    std::string layer_;  // the layer being cleaned, when the run goes layer by layer
};

}  // namespace dxfclean::cli
