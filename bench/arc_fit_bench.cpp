// What --fit-arcs costs: the SVG writer into a sink that only counts bytes, without the option and
// with --fit-arcs 0.01, on drawings of 10 thousand to 1 million points of three kinds: one long
// smooth curve (adaptive-looking chords of every length), circles of 64 points as import makes
// them, and a dense polyline with noise (illustration programs' output). Items are points, so
// items_per_second gives points per second; the difference of the two gives the fitting's cost per
// million points, and the sizes show whether it grows linearly.
//   build/release/arc_fit_bench --benchmark_repetitions=3 --benchmark_report_aggregates_only

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <string_view>

#include "dxf/write/svg_writer.hpp"

namespace {

using namespace dxfclean;
constexpr double pi = std::numbers::pi;

PathList smooth_curve(std::size_t points) {
    Path p{{}, false};
    double t = 0;
    for (std::size_t i = 0; i < points; ++i) {
        p.points.push_back({t, 20 * std::sin(t / 15) + 5 * std::sin(t / 3.7)});
        t += 0.05 + 0.2 * (0.5 + 0.5 * std::sin(static_cast<double>(i) * 0.37));
    }
    return {p};
}

PathList circles(std::size_t points) {
    PathList out;
    for (std::size_t c = 0; c < points / 64; ++c) {
        Path p{{}, true};
        const double cx = static_cast<double>(c % 100) * 30, cy = static_cast<double>(c / 100) * 30;
        for (int i = 0; i < 64; ++i)
            p.points.push_back({cx + 10 * std::cos(2 * pi * i / 64), cy + 10 * std::sin(2 * pi * i / 64)});
        out.push_back(std::move(p));
    }
    return out;
}

PathList noisy_polyline(std::size_t points) {
    PathList out;
    for (std::size_t start = 0; start < points; start += 5000) {
        Path p{{}, false};
        const double y0 = static_cast<double>(start / 5000) * 50;
        for (std::size_t i = 0; i < 5000 && start + i < points; ++i) {
            const double x = static_cast<double>(i) * 0.02;
            const double noise = 0.001 * std::sin(static_cast<double>(i) * 12.9898);
            p.points.push_back({x, y0 + (i < 2500 ? noise : 10 * std::sin((x - 50) / 4) + noise)});
        }
        out.push_back(std::move(p));
    }
    return out;
}

void write(benchmark::State& state, PathList (*make)(std::size_t), double fit) {
    const PathList paths = make(static_cast<std::size_t>(state.range(0)));
    std::size_t points = 0;
    for (const Path& p : paths) points += p.points.size();
    std::size_t bytes = 0;
    dxf::VertexCounts counts;
    for (auto _ : state) {
        bytes = 0;
        counts = dxf::write_svg(paths, 1.0, [&](std::string_view chunk) { bytes += chunk.size(); },
                                dxf::CurveWriting{false, fit});
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * points));
    state.counters["vertices_written"] = static_cast<double>(counts.after);
    state.counters["bytes"] = static_cast<double>(bytes);
}

void Plain_SmoothCurve(benchmark::State& s) { write(s, smooth_curve, 0); }
void Fit_SmoothCurve(benchmark::State& s) { write(s, smooth_curve, 0.01); }
void Plain_Circles(benchmark::State& s) { write(s, circles, 0); }
void Fit_Circles(benchmark::State& s) { write(s, circles, 0.01); }
void Plain_NoisyPolyline(benchmark::State& s) { write(s, noisy_polyline, 0); }
void Fit_NoisyPolyline(benchmark::State& s) { write(s, noisy_polyline, 0.01); }

#define SIZES ->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)
BENCHMARK(Plain_SmoothCurve) SIZES;
BENCHMARK(Fit_SmoothCurve) SIZES;
BENCHMARK(Plain_Circles) SIZES;
BENCHMARK(Fit_Circles) SIZES;
BENCHMARK(Plain_NoisyPolyline) SIZES;
BENCHMARK(Fit_NoisyPolyline) SIZES;

}  // namespace

BENCHMARK_MAIN();
