// Statistics of one trace of 10^7 points, as the statistics window computes them on refresh.
// Run: build/release/bench/bench_statistics

#include "TraceStatistics.h"
#include "TraceStore.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

constexpr std::size_t kPoints = 10'000'000;

/// A sensor-like trace: offset, slow wave, noise; nearly every value distinct.
const tl::TraceStore& noisyTrace() {
    static tl::TraceStore store;
    if (store.size() == 0) {
        std::mt19937 rng(3);
        std::normal_distribution<float> noise(0.0f, 0.5f);
        for (std::size_t i = 0; i < kPoints; ++i)
            store.append(1000.0f + float(i % 5000) * 0.01f + noise(rng), std::int32_t(i + 1));
    }
    return store;
}

void BM_TraceStatistics(benchmark::State& state) {
    const tl::TraceStore& trace = noisyTrace();
    for (auto _ : state) {
        std::vector<float> values(trace.size());
        for (std::size_t i = 0; i < values.size(); ++i)
            values[i] = trace.value(i);
        const tl::TraceStatistics s = tl::TraceStatistics::of(std::move(values));
        benchmark::DoNotOptimize(s.lines());
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(trace.size()));
}
BENCHMARK(BM_TraceStatistics)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
