// Speed and memory of the canvas on drawings of about a million segments:
//   Paint:   one full repaint into a 1600 x 1000 off-screen bitmap (render + blit);
//   Press:   the hit test of one left press at a random place;
//   History: 100 small edits (one path moved, then a push), as 100 drags would do; the counters
//            give the bytes the history holds and the growth of the resident set;
//   Jump:    one F3: the next open end or overlap found in the drawing as it stands, the view
//            centred on it;
//   Status:  the counts the status bar shows after every edit.
// Run under a display:  xvfb-run -a build/gui_canvas_bench
// One case per process for clean memory figures: --benchmark_filter='History/messy'

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/init.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <string>

#include "frame/canvas_painter.hpp"
#include "frame/edit_history.hpp"
#include "frame/hit_test.hpp"
#include "frame/problem_navigator.hpp"
#include "frame/spot_view.hpp"
#include "frame/status_text.hpp"
#include "frame/view_transform.hpp"
#include "support/messy_drawing.hpp"

using namespace dxfclean;
using namespace dxfclean::frame;

namespace {

constexpr int width = 1600, height = 1000;
constexpr std::size_t million = 1000000;

// 100000 part outlines of about 10 segments, as CAD work leaves them.
const PathList& messy() {
    static const PathList paths = bench::messy_drawing(million / 10);
    return paths;
}

// The worst case for per-path costs: a million separate single lines.
const PathList& lines() {
    static const PathList paths = [] {
        std::mt19937_64 rng(3);
        std::uniform_real_distribution<double> at(0, 10000), step(-8, 8);
        PathList out(million);
        for (Path& p : out) {
            const Point a{at(rng), at(rng)};
            p.points = {a, {a.x + step(rng), a.y + step(rng)}};
        }
        return out;
    }();
    return paths;
}

// The worst case for per-segment costs: one path of a million segments.
const PathList& spiral() {
    static const PathList paths = bench::one_long_path(million + 1);
    return paths;
}

const PathList& drawing(int which) {
    switch (which) {
        case 0:
            return messy();
        case 1:
            return lines();
        default:
            return spiral();
    }
}

const char* name_of(int which) {
    return which == 0 ? "messy" : which == 1 ? "lines" : "spiral";
}

ViewTransform fitted(const PathList& paths) {
    ViewTransform view;
    view.fit(paths, width, height);
    return view;
}

double resident_mib() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    }
    return 0;
}

void Paint(benchmark::State& state) {
    const PathList& paths = drawing(static_cast<int>(state.range(0)));
    const ViewTransform view = fitted(paths);
    const std::vector<OverlapSpan> overlaps;
    CanvasPainter painter;
    wxBitmap bitmap(width, height, 24);
    wxMemoryDC dc(bitmap);
    for (auto _ : state) {
        painter.paint(dc, {paths, view, 7, overlaps}, wxSize(width, height), *wxWHITE);
    }
    state.SetLabel(name_of(static_cast<int>(state.range(0))));
    state.counters["segments"] = static_cast<double>(bench::count_segments(paths));
}

void Render(benchmark::State& state) {  // the pixels alone, without the blit
    const PathList& paths = drawing(static_cast<int>(state.range(0)));
    const ViewTransform view = fitted(paths);
    const std::vector<OverlapSpan> overlaps;
    RasterImage image;
    std::vector<PixelPoint> scratch;
    for (auto _ : state) {
        render_canvas({paths, view, 7, overlaps}, width, height, 0xFFFFFF, image, scratch);
        benchmark::DoNotOptimize(image.pixels().data());
    }
    state.SetLabel(name_of(static_cast<int>(state.range(0))));
}

void Press(benchmark::State& state) {
    const PathList& paths = drawing(static_cast<int>(state.range(0)));
    const ViewTransform view = fitted(paths);
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> x(0, width - 1), y(0, height - 1);
    std::size_t hits = 0, presses = 0;
    for (auto _ : state) {
        const auto hit = hit_test(paths, view, x(rng), y(rng), 6);
        hits += hit.has_value();
        ++presses;
    }
    state.SetLabel(name_of(static_cast<int>(state.range(0))));
    state.counters["hit_ratio"] = presses ? double(hits) / presses : 0;
}

void History(benchmark::State& state) {
    const int which = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        PathList live = drawing(which);
        const double before = resident_mib();
        EditHistory history;
        std::mt19937 rng(9);
        std::uniform_int_distribution<std::size_t> pick(0, live.size() - 1);
        state.ResumeTiming();
        history.push(live);  // the first press copies the whole drawing
        for (int edit = 1; edit < 100; ++edit) {
            for (Point& p : live[pick(rng)].points) p.x += 1.5;  // one drag
            history.push(live);
        }
        state.PauseTiming();
        state.counters["history_MiB"] = history.memory_bytes() / 1048576.0;
        state.counters["rss_growth_MiB"] = resident_mib() - before;
        state.counters["entries"] = static_cast<double>(history.undo_depth());
        state.ResumeTiming();
    }
    state.SetLabel(name_of(which));
}

void UndoAll(benchmark::State& state) {  // a hundred undos of those edits
    const int which = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        PathList live = drawing(which);
        EditHistory history;
        std::mt19937 rng(9);
        std::uniform_int_distribution<std::size_t> pick(0, live.size() - 1);
        for (int edit = 0; edit < 100; ++edit) {
            history.push(live);
            for (Point& p : live[pick(rng)].points) p.x += 1.5;
        }
        state.ResumeTiming();
        while (history.undo(live)) {
        }
    }
    state.SetLabel(name_of(which));
}

void Jump(benchmark::State& state) {
    const PathList& paths = drawing(static_cast<int>(state.range(0)));
    ViewTransform view = fitted(paths);
    const std::vector<OverlapSpan> overlaps(10000, OverlapSpan{{0, 0}, {1, 1}});
    ProblemNavigator navigator;
    for (auto _ : state) {
        const auto spot = navigator.step(paths, overlaps, +1);
        if (spot) show_spot(view, *spot, width, height);
    }
    state.SetLabel(name_of(static_cast<int>(state.range(0))));
}

void Status(benchmark::State& state) {
    const PathList& paths = drawing(static_cast<int>(state.range(0)));
    const std::vector<OverlapSpan> overlaps(10000, OverlapSpan{{0, 0}, {1, 1}});
    for (auto _ : state) {
        const std::string text = counts_text(count_drawing(paths, overlaps));
        benchmark::DoNotOptimize(text.data());
    }
    state.SetLabel(name_of(static_cast<int>(state.range(0))));
}

}  // namespace

BENCHMARK(Paint)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(Render)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(Press)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
// Not the spiral: moving its one path changes every point, so each step must copy all of them.
BENCHMARK(History)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(UndoAll)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(Jump)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(Status)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    wxApp::SetInstance(new wxApp);
    int wx_argc = 1;
    char name[] = "gui_canvas_bench";
    char* wx_argv[] = {name, nullptr};
    if (!wxEntryStart(wx_argc, wx_argv)) {
        std::fprintf(stderr, "gui_canvas_bench needs a display: run it under xvfb-run -a\n");
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    wxEntryCleanup();
    return 0;
}
