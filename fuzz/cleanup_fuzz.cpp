// Feeds drawings made from arbitrary bytes (see drawing_bytes.hpp) to the optimisation run, the
// open-path deletion and overlap detection, and checks what must hold for every drawing: no crash
// or hang, no path left without points, nothing non-finite and nothing outside the drawing's box
// produced from finite input. A run may fail, but only with the core's own error (a coordinate too
// large for a grid, say); any other exception is a finding.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "cleanup/check_overlap.hpp"
#include "cleanup/optimize.hpp"
#include "common/console.hpp"
#include "common/error.hpp"
#include "drawing_bytes.hpp"
#include "json/json_io.hpp"
#include "model/bbox.hpp"

using namespace dxfclean;

namespace {

// Keeps only the first trace, whose first line names the exception's type.
class FirstTraceSink : public console::Sink {
  public:
    void line(std::string_view) override {}
    void trace(std::string_view text) override {
        if (first_.empty()) first_ = text;
    }
    const std::string& first() const { return first_; }

  private:
    std::string first_;
};

[[noreturn]] void finding(const char* what) {
    std::fprintf(stderr, "cleanup_fuzz: %s\n", what);
    std::abort();
}

// Points of the cleanup are input points or lie on input segments: within the input's box, up to
// the rounding of an interpolation.
struct Box {
    Extents e;
    double slack;
    bool holds(const Point& p) const {
        return p.x >= e.minx - slack && p.x <= e.maxx + slack && p.y >= e.miny - slack &&
               p.y <= e.maxy + slack;
    }
};

Box box_of(const PathList& paths) {
    const Extents e = extents_or_zero(paths);
    const double magnitude =
        std::max({std::abs(e.minx), std::abs(e.miny), std::abs(e.maxx), std::abs(e.maxy)});
    return {e, magnitude * 1e-12};
}

void check_drawing(const PathList& paths, const Box& box) {
    for (const Path& path : paths) {
        if (path.points.empty()) finding("a path without points");
        for (const Point& p : path.points) {
            if (!std::isfinite(p.x) || !std::isfinite(p.y)) finding("a non-finite coordinate");
            if (!box.holds(p)) finding("a point outside the input's box");
        }
    }
}

void check_spans(const std::vector<OverlapSpan>& spans, const Box& box) {
    for (const OverlapSpan& s : spans)
        for (const Point& p : {s.start, s.end})
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || !box.holds(p))
                finding("an overlap span off the drawing");
}

// Overlap detection in its guard: only the core's error may end it.
void overlaps(const PathList& paths, const Extents& extents, const Box& box) {
    std::vector<OverlapSpan> spans;
    try {
        cleanup::check_overlap(paths, extents, spans);
    } catch (const Error&) {
    }
    check_spans(spans, box);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const PathList input = fuzz::drawing_from_bytes(data, size);
    // To replay a finding with the batch tool: DXFCLEAN_FUZZ_DRAWING=x.json cleanup_fuzz FILE
    // writes the drawing FILE stands for.
    if (const char* path = std::getenv("DXFCLEAN_FUZZ_DRAWING")) {
        dxf::JsonDrawing drawing;
        drawing.paths = input;
        dxf::write_json_file(path, drawing);
    }
    const Box box = box_of(input);
    const Extents extents = extents_or_zero(input);

    // Open-path deletion keeps exactly the closed paths, in order.
    const PathList closed = cleanup::closed_only(input);
    std::size_t next = 0;
    for (const Path& path : input)
        if (path.closed && (next >= closed.size() || !(closed[next++] == path)))
            finding("open-path deletion lost or changed a closed path");
    if (next != closed.size()) finding("open-path deletion kept an open path");
    overlaps(closed, extents_or_zero(closed), box);

    FirstTraceSink sink;
    PathList paths = input;
    {
        console::ScopedSink silence(sink);
        if (!cleanup::run_clean_steps(paths) &&
            sink.first().rfind("Traceback: dxfclean::Error:", 0) != 0)
            finding(("the run failed with another exception: " + sink.first()).c_str());
    }
    check_drawing(paths, box);
    // As the preview window does it: the extents stored before the run.
    overlaps(paths, extents, box);
    return 0;
}
