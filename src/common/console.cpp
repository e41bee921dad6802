/*
 * Sends each line or trace to the sink set for the calling thread, or to one shared stdout/stderr
 * sink when none is set. ScopedSink swaps the thread's sink pointer and later puts the former one
 * back, so scopes must end in reverse order and a sink must outlive its scope. Exception traces
 * are built as one text first and then take the same route.
 */
#include "common/console.hpp"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <typeinfo>

#include "common/error.hpp"

namespace dxfclean::console {
namespace {

class StdSink : public Sink {
public:
    void line(std::string_view text) override {
        std::lock_guard lock(mutex_);
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }
    void trace(std::string_view text) override {
        std::lock_guard lock(mutex_);
        // Flushing stdout first keeps a trace behind the lines printed before it when both streams
        // go to the same place.
        std::fflush(stdout);
        std::fwrite(text.data(), 1, text.size(), stderr);
        if (text.empty() || text.back() != '\n') std::fputc('\n', stderr);
        std::fflush(stderr);
    }

private:
    // One lock covers both streams: threads without a sink of their own share this object, and a
    // text and its newline are separate writes.
    std::mutex mutex_;
};

StdSink& std_sink() {
    static StdSink sink;
    return sink;
}

thread_local Sink* current_sink = nullptr;

Sink& sink() { return current_sink ? *current_sink : std_sink(); }

std::string type_name(const std::exception& e) {
    const char* mangled = typeid(e).name();
    int status = 0;
    // __cxa_demangle returns memory from malloc, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && demangled ? demangled.get() : mangled;
}

void describe_into(const std::exception& e, std::string& out, int depth) {
    out += depth == 0 ? "Traceback: " : "caused by: ";
    out += type_name(e);
    out += ": ";
    out += e.what();
    out += '\n';
    if (const auto* err = dynamic_cast<const Error*>(&e)) {
        out += "  raised at ";
        out += err->where().file_name();
        out += ':';
        out += std::to_string(err->where().line());
        out += " in ";
        out += err->where().function_name();
        out += '\n';
    }
    try {
        // Throws only when e carries a nested exception, so the recursion ends at the innermost
        // cause.
        std::rethrow_if_nested(e);
    } catch (const std::exception& inner) {
        describe_into(inner, out, depth + 1);
    } catch (...) {
        out += "caused by: unknown exception\n";
    }
}

}  // namespace

void line(std::string_view text) { sink().line(text); }

void trace(std::string_view text) { sink().trace(text); }

std::string describe_exception(const std::exception& e) {
    std::string out;
    describe_into(e, out, 0);
    return out;
}

void trace_exception(const std::exception& e) { trace(describe_exception(e)); }

ScopedSink::ScopedSink(Sink& s) : previous_(current_sink) { current_sink = &s; }

ScopedSink::~ScopedSink() { current_sink = previous_; }

void CaptureSink::line(std::string_view text) {
    lines_ += text;
    lines_ += '\n';
}

void CaptureSink::trace(std::string_view text) {
    traces_ += text;
    if (text.empty() || text.back() != '\n') traces_ += '\n';
}

}  // namespace dxfclean::console
