#pragma once
// Console output of the whole system: single UTF-8 lines on standard output, failure traces on
// standard error. Everything goes through here so that tests can capture it and so that parallel
// batch work can collect each file's lines separately (a sink is per thread).

#include <exception>
#include <string>
#include <string_view>

namespace dxfclean::console {

// Receives lines and traces. The default sink writes to stdout/stderr.
class Sink {
public:
    virtual ~Sink() = default;
    virtual void line(std::string_view text) = 0;
    virtual void trace(std::string_view text) = 0;
};

// Writes one line (a newline is added) to the current thread's sink.
void line(std::string_view text);

// Writes a trace block (newline added if missing) to the current thread's sink.
void trace(std::string_view text);

// Trace of a caught exception: its type, its message and, for dxfclean::Error, where it arose.
// Call it inside the catch block, it also reports nested exceptions.
void trace_exception(const std::exception& e);

// Text of that trace, for callers that want to keep it.
std::string describe_exception(const std::exception& e);

// Routes the current thread's output to `sink` for the lifetime of this object.
class ScopedSink {
public:
    explicit ScopedSink(Sink& sink);
    ~ScopedSink();
    ScopedSink(const ScopedSink&) = delete;
    ScopedSink& operator=(const ScopedSink&) = delete;

private:
    Sink* previous_;
};

// A sink that keeps everything in memory: lines joined with '\n' (each line ends with '\n').
class CaptureSink : public Sink {
public:
    void line(std::string_view text) override;
    void trace(std::string_view text) override;
    const std::string& lines() const { return lines_; }
    const std::string& traces() const { return traces_; }

private:
    std::string lines_;
    std::string traces_;
};

// Captures the current thread's console output while alive (for tests).
class Capture {
public:
    Capture() : scope_(sink_) {}
    const std::string& lines() const { return sink_.lines(); }
    const std::string& traces() const { return sink_.traces(); }

private:
    CaptureSink sink_;
    ScopedSink scope_;
};

}  // namespace dxfclean::console
