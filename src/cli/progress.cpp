/*
 * Prints a line as each step of a long file starts, and a last one when the object is destroyed.
 * The hooks feed step() and layer_, and printed_ tells the destructor whether a line came out, so
 * a file that stayed quiet also ends quietly.
 */
#include "cli/progress.hpp"

#include <unistd.h>

#include <cstdio>

namespace dxfclean::cli {
namespace {

// Measured from the object's construction, not from the step's start, so even a short step prints
// once the file as a whole has taken this long.
constexpr double quiet_seconds = 1.0;

void write_to_stderr(const std::string& line) {
    // One write per line, so that the lines of files worked on side by side never mix.
    std::size_t done = 0;
    // write() may take only part of the line, so the rest is sent again. An error drops the rest,
    // as progress must not stop the work.
    while (done < line.size()) {
        const ssize_t n = ::write(STDERR_FILENO, line.data() + done, line.size() - done);
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

std::string seconds_text(double seconds) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f s", seconds);
    return buf;
}

}  // namespace

ProgressLines::ProgressLines(std::string file)
    : ProgressLines(std::move(file), ::isatty(STDERR_FILENO) == 1, write_to_stderr,
                    [] { return Clock::now(); }) {}

// start_ reads the clock through now_, so now_ has to be declared before it in the class.
ProgressLines::ProgressLines(std::string file, bool shown, Write write, Now now)
    : file_(std::move(file)),
      shown_(shown),
      write_(std::move(write)),
      now_(std::move(now)),
      start_(now_()) {}

ProgressLines::~ProgressLines() {
    try {
        if (printed_) write_(file_ + ": finished (" + seconds_text(elapsed()) + ")\n");
    } catch (...) {
        // a progress line is never worth a failure
    }
}

double ProgressLines::elapsed() const {
    return std::chrono::duration<double>(now_() - start_).count();
}

void ProgressLines::step(std::string_view name) {
    if (!shown_) return;
    const double seconds = elapsed();
    if (seconds < quiet_seconds) return;
    printed_ = true;
    const std::string layer = layer_.empty() ? std::string() : "layer " + layer_ + ", ";
    write_(file_ + ": " + std::string(name) + " (" + layer + seconds_text(seconds) + ")\n");
}

cleanup::StepHook ProgressLines::hook() {
    // Both hooks hold `this` and must not be called after the object is gone.
    return [this](std::string_view name, bool finished) {
        if (!finished) step(name);
    };
}

cleanup::LayerHook ProgressLines::layer_hook() {
    return [this](const std::string& layer) { layer_ = layer; };
}

}  // namespace dxfclean::cli
