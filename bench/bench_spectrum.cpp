// The spectrum of one channel read from its trace: copy, window, FFT and amplitudes.
#include "Spectrum.h"
#include "TraceStore.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// Times computeLast alone: the trace is filled and the Spectrum built before the loop, so neither
// counts.
void BM_SpectrumOfLastPoints(benchmark::State& state) {
    const auto points = static_cast<std::size_t>(state.range(0));
    tl::TraceStore trace;
    // Stores 1000 points more than the spectrum takes, so the trace is longer than the window:
    // 66,536 points for the 65,536 case.
    for (std::size_t i = 0; i < points + 1000; ++i)
        trace.append(
            static_cast<float>(std::sin(0.01 * static_cast<double>(i)) + 0.3 * std::sin(0.37 * static_cast<double>(i))),
            0);
    tl::Spectrum spectrum(points, tl::WindowFunction::FlatTop);
    for (auto _ : state) {
        spectrum.computeLast(trace);
        benchmark::DoNotOptimize(spectrum.amplitudes().data());
    }
    // Counts points rather than calls, so the rates of the three sizes can be compared.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_SpectrumOfLastPoints)->Arg(1 << 16)->Arg(1 << 20)->Arg(1 << 22)->Unit(benchmark::kMillisecond);

void BM_SpectrumPeaks(benchmark::State& state) {
    const auto points = static_cast<std::size_t>(state.range(0));
    std::vector<float> v(points);
    for (std::size_t i = 0; i < points; ++i)
        v[i] = static_cast<float>(std::sin(0.01 * static_cast<double>(i)));
    tl::Spectrum spectrum(points, tl::WindowFunction::Hann);
    // Computed once outside the loop, so only the peak search over finished amplitudes is timed.
    spectrum.compute(v);
    for (auto _ : state)
        benchmark::DoNotOptimize(spectrum.peaks(5, 0.001));
}
BENCHMARK(BM_SpectrumPeaks)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
