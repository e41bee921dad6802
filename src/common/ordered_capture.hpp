#pragma once
// Keeps console output in memory with lines and traces in the order they came, so that the
// output of work done on another thread can be shown later, in its place.

#include <string>
#include <string_view>
#include <vector>

#include "common/console.hpp"

namespace dxfclean::console {

class OrderedCapture : public Sink {
  public:
    void line(std::string_view text) override { entries_.push_back({false, std::string(text)}); }
    void trace(std::string_view text) override { entries_.push_back({true, std::string(text)}); }

    // Sends everything to the current thread's console, lines as lines and traces as traces;
    // with lines_as_traces, lines go to the error stream too (keeps standard output for JSON).
    void replay(bool lines_as_traces = false) const;

    // The rest of the first line that starts with `prefix`, if any.
    const std::string* find_line(std::string_view prefix) const;

  private:
    struct Entry {
        bool is_trace;
        std::string text;
    };
    std::vector<Entry> entries_;
};

}  // namespace dxfclean::console
