// Speed and memory of the optimisation run on generated messy drawings and on hostile inputs.
// Every pass step is timed on its own through the run's step hook. The counters give the CPU
// seconds of each step (cpu_<step>: CPU time of the process, which other work on a shared machine
// disturbs less than wall time, and which counts every thread of a step that searches on several
// cores), the drawing's size and the process's peak resident memory so far.
//
// For a peak-memory figure per case, run one case per process:
//   cleanup_bench --benchmark_filter='Messy/65536$'

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cmath>
#include <ctime>
#include <map>
#include <string>

#include "cleanup/check_overlap.hpp"
#include "cleanup/optimize.hpp"
#include "model/bbox.hpp"
#include "support/messy_drawing.hpp"

using namespace dxfclean;

namespace {

// CPU time of the process, all its threads, in seconds.
double cpu_seconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double peak_rss_mib() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// One optimisation run as the tool does it: the six pass steps, then overlap detection with the
// extents from before the run. Adds the seconds of every step to `seconds`.
bool optimisation_run(PathList paths, std::map<std::string, double>& seconds) {
    const Extents extents = extents_or_zero(paths);
    double step_start = 0;
    const auto hook = [&](std::string_view step, bool finished) {
        if (!finished) {
            step_start = cpu_seconds();
            return;
        }
        seconds[std::string(step)] += cpu_seconds() - step_start;
    };
    if (!cleanup::run_clean_steps(paths, hook)) return false;
    const double overlap_start = cpu_seconds();
    std::vector<OverlapSpan> spans;
    cleanup::check_overlap(paths, extents, spans);
    seconds["check_overlap"] += cpu_seconds() - overlap_start;
    benchmark::DoNotOptimize(spans.data());
    return true;
}

void run_case(benchmark::State& state, const PathList& drawing) {
    std::map<std::string, double> seconds;
    for (auto _ : state) {
        state.PauseTiming();
        PathList copy = drawing;
        state.ResumeTiming();
        try {
            if (!optimisation_run(std::move(copy), seconds)) {
                state.SkipWithError("a pass step failed");
                return;
            }
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            return;
        }
    }
    const double iterations = static_cast<double>(state.iterations());
    for (const auto& [step, total] : seconds) state.counters["cpu_" + step] = total / iterations;
    state.counters["paths"] = static_cast<double>(drawing.size());
    state.counters["segments"] = static_cast<double>(bench::count_segments(drawing));
    state.counters["peak_MiB"] = peak_rss_mib();
}

void BM_Messy(benchmark::State& state) {
    run_case(state, bench::messy_drawing(static_cast<std::size_t>(state.range(0))));
}
// Powers of 4 for the growth per x4 paths; 100000 paths (about 1M segments) for the time target.
BENCHMARK(BM_Messy)->Name("Messy")->RangeMultiplier(4)->Range(1 << 10, 1 << 18)->Arg(100000)
    ->Unit(benchmark::kSecond)->Iterations(1);

void BM_Sheet(benchmark::State& state) {
    run_case(state, bench::sheet_drawing(static_cast<std::size_t>(state.range(0))));
}
// The sheet grows with the path count, so the drawing tolerance grows while the features do not.
BENCHMARK(BM_Sheet)->Name("Sheet")->Arg(16000)->Arg(64000)->Arg(256000)->Arg(100000)->Arg(262144)
    ->Unit(benchmark::kSecond)->Iterations(1);

// The 16000-path sheet tiled 1, 4 and 16 times in one fixed frame: the same tolerance, and no rule
// reaches from one tile to the next, so every step does exactly k times the work of one tile.
void BM_Tiled(benchmark::State& state) {
    run_case(state, bench::tiled_sheet(static_cast<std::size_t>(state.range(0)), 16000));
}
BENCHMARK(BM_Tiled)->Name("Tiled16k")->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kSecond)
    ->Iterations(1);

// The 16384-path drawing moved far from the origin, where grid keys grow and rounding margins
// widen: the run must cost about what it costs at the origin.
void BM_MessyFar(benchmark::State& state) {
    PathList drawing = bench::messy_drawing(16384);
    const double offset = static_cast<double>(state.range(0));
    for (Path& path : drawing)
        for (Point& p : path.points) p = {p.x + offset, p.y - offset};
    run_case(state, drawing);
}
BENCHMARK(BM_MessyFar)->Name("MessyFar/16384")->Arg(0)->Arg(10'000'000)->Arg(1'000'000'000)
    ->Unit(benchmark::kSecond)->Iterations(1);

void BM_SharedEndPoint(benchmark::State& state) { run_case(state, bench::shared_end_point(10000)); }
BENCHMARK(BM_SharedEndPoint)->Name("Hostile/shared_end_point_10k")->Unit(benchmark::kSecond)->Iterations(1);

void BM_OneLongPath(benchmark::State& state) { run_case(state, bench::one_long_path(1000000)); }
BENCHMARK(BM_OneLongPath)->Name("Hostile/one_path_1M_points")->Unit(benchmark::kSecond)->Iterations(1);

// 1000 unit segments and one stray segment 10^6 ... 10^12 long.
void BM_StraySegment(benchmark::State& state) {
    run_case(state, bench::stray_segment(1000, std::pow(10.0, double(state.range(0)))));
}
BENCHMARK(BM_StraySegment)->Name("Hostile/stray_segment_1e")->DenseRange(6, 12, 2)
    ->Unit(benchmark::kSecond)->Iterations(1);

void BM_CrossingStrays(benchmark::State& state) {
    run_case(state, bench::crossing_strays(40000, 1000, 1e6));
}
BENCHMARK(BM_CrossingStrays)->Name("Hostile/crossing_strays_1k")->Unit(benchmark::kSecond)
    ->Iterations(1);

void BM_Copies(benchmark::State& state) { run_case(state, bench::copies_of_one_path(100000)); }
BENCHMARK(BM_Copies)->Name("Hostile/copies_100k")->Unit(benchmark::kSecond)->Iterations(1);

// What a DXF array reference of 1,000 x 1,000 squares makes: a million closed paths apart.
void BM_Squares(benchmark::State& state) { run_case(state, bench::square_array(1000)); }
BENCHMARK(BM_Squares)->Name("Hostile/squares_1000x1000")->Unit(benchmark::kSecond)->Iterations(1);

void BM_OneLine(benchmark::State& state) { run_case(state, bench::all_on_one_line(10000)); }
BENCHMARK(BM_OneLine)->Name("Hostile/one_line_10k")->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
