// Speed of the step "order" on generated sheets of shuffled parts (outlines with holes, engraving
// lines, parts in holes), beside its nearest-neighbour baseline. The counters give the rapid
// moves in file order, with the baseline and with the step, and how much shorter the step's are.
//
//   cut_order_bench --benchmark_filter='CutOrder/'

#include <benchmark/benchmark.h>

#include "cleanup/order/cut_order.hpp"
#include "support/parts_sheet.hpp"

using namespace dxfclean;

namespace {

// About `paths` paths (3.13 a part).
PathList sheet(std::int64_t paths) {
    return test::shuffled_parts_sheet(static_cast<std::size_t>(paths) * 100 / 313, 7);
}

void run(benchmark::State& state, bool improve) {
    const PathList drawing = sheet(state.range(0));
    cleanup::OrderCounts counts;
    for (auto _ : state) {
        state.PauseTiming();
        PathList paths = drawing;
        state.ResumeTiming();
        counts = cleanup::order_paths(paths, {.reorder = true, .improve = improve});
        benchmark::DoNotOptimize(paths.data());
    }
    state.counters["paths"] = static_cast<double>(drawing.size());
    state.counters["travel_file"] = counts.travel.before;
    state.counters["travel_nn"] = counts.nearest_neighbour;
    state.counters["travel"] = counts.travel.after;
    state.counters["shorter_pct"] = 100 * (1 - counts.travel.after / counts.nearest_neighbour);
}

void BM_NearestNeighbour(benchmark::State& state) {
    run(state, false);
}
void BM_CutOrder(benchmark::State& state) {
    run(state, true);
}

}  // namespace

BENCHMARK(BM_NearestNeighbour)->Name("NearestNeighbour")->Arg(10'000)->Arg(100'000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CutOrder)->Name("CutOrder")->Arg(10'000)->Arg(100'000)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
