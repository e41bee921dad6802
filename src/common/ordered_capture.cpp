#include "common/ordered_capture.hpp"

namespace dxfclean::console {

// Output goes through the current thread's sink, which must not be this capture: replay would then
// grow the vector it is walking.
void OrderedCapture::replay(bool lines_as_traces) const {
    for (const Entry& e : entries_) {
        if (e.is_trace || lines_as_traces) {
            console::trace(e.text);
        } else {
            console::line(e.text);
        }
    }
}

// Returns the whole line, prefix included; the pointer lasts until another entry is added.
const std::string* OrderedCapture::find_line(std::string_view prefix) const {
    for (const Entry& e : entries_)
        if (!e.is_trace && std::string_view(e.text).substr(0, prefix.size()) == prefix)
            return &e.text;
    return nullptr;
}

}  // namespace dxfclean::console
