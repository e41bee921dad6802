// Import speed on a generated drawing of about 50 MB (DXFCLEAN_BENCH_MB changes it), ASCII and
// binary, from a file in the page cache: reading alone, and the whole import (read, audit, walk,
// flattening, path building). Bytes per second are those of the file.
//   build/import_bench --benchmark_repetitions=3

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/console.hpp"
#include "dxf/import/import.hpp"
#include "dxf/read/reader.hpp"
#include "support/dxf_file_generator.hpp"

namespace {

using namespace dxfclean;
namespace fs = std::filesystem;

// Drops both kinds of message, so that printing is not timed with the import.
class Silence : public console::Sink {
  public:
    void line(std::string_view) override {}
    void trace(std::string_view) override {}
};

struct BenchFile {
    fs::path path;
    std::size_t size = 0;
};

// An unset, zero, negative or non-numeric variable falls back to 50, as atol gives 0 for text
// without a number. A value of 20 means 20,000,000 bytes.
std::size_t target_bytes() {
    const char* env = std::getenv("DXFCLEAN_BENCH_MB");
    const long mb = env ? std::atol(env) : 50;
    return static_cast<std::size_t>(mb > 0 ? mb : 50) * 1'000'000;
}

// The stream is a temporary that closes at the end of its statement, so the file is complete
// before the caller gets its path.
BenchFile write_file(const std::string& name, const std::string& bytes) {
    BenchFile file{fs::temp_directory_path() / name, bytes.size()};
    std::ofstream(file.path, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return file;
}

// The static is filled on the first call only: repetitions share one file, and a filtered run
// generates just the format it needs. Callers fetch it before their timed loop, so generation is
// not measured.
const BenchFile& ascii_file() {
    static const BenchFile file =
        write_file("dxfclean-import-bench.dxf", bench::generate_dxf_text({target_bytes(), 1}));
    return file;
}

// Has its own file name, as both formats may be in use in one run.
const BenchFile& binary_file() {
    static const BenchFile file = write_file("dxfclean-import-bench-binary.dxf",
                                             bench::generate_dxf_binary({target_bytes(), 1}));
    return file;
}

void import_file(benchmark::State& state, const BenchFile& file) {
    Silence silence;
    console::ScopedSink scope(silence);
    std::size_t paths = 0;
    for (auto _ : state) {
        const PathList result = dxf::parse(file.path.string());
        paths = result.size();
        benchmark::DoNotOptimize(result.data());
    }
    // An import that finds nothing would look very fast, so it is reported as an error instead of
    // a speed.
    if (paths == 0) state.SkipWithError("the generated drawing gave no paths");
    state.counters["paths"] = static_cast<double>(paths);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size));
}

// Stops at the parsed document; the gap to import_file with the same file shows what the later
// stages cost.
void read_file(benchmark::State& state, const BenchFile& file) {
    for (auto _ : state) {
        const dxf::Document doc = dxf::read_file(file.path.string());
        benchmark::DoNotOptimize(doc.modelspace().data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size));
}

void BM_ImportAscii(benchmark::State& state) {
    import_file(state, ascii_file());
}
void BM_ImportBinary(benchmark::State& state) {
    import_file(state, binary_file());
}
void BM_ReadAscii(benchmark::State& state) {
    read_file(state, ascii_file());
}
void BM_ReadBinary(benchmark::State& state) {
    read_file(state, binary_file());
}

// One iteration can be slow, so each case runs for at least two seconds to average over several.
BENCHMARK(BM_ImportAscii)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ImportBinary)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ReadAscii)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ReadBinary)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
