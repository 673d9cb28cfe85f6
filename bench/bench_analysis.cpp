// The analysis cores: the spectrum of one channel read from its trace (copy, window, FFT, amplitudes),
// the trigger following a trace, and XY raster updates.
#include "FourierAnalysis.h"
#include "TraceStore.h"
#include "TriggerEngine.h"
#include "XyRaster.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

void BM_SpectrumOfLastPoints(benchmark::State& state) {
    const auto points = static_cast<std::size_t>(state.range(0));
    tl::TraceStore trace;
    for (std::size_t i = 0; i < points + 1000; ++i)
        trace.append(
            static_cast<float>(std::sin(0.01 * static_cast<double>(i)) + 0.3 * std::sin(0.37 * static_cast<double>(i))),
            0);
    tl::FourierAnalysis spectrum(points, tl::WindowFunction::FlatTop);
    for (auto _ : state) {
        spectrum.computeLast(trace);
        benchmark::DoNotOptimize(spectrum.amplitudes().data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_SpectrumOfLastPoints)->Arg(1 << 16)->Arg(1 << 20)->Arg(1 << 22)->Unit(benchmark::kMillisecond);

void BM_FourierPeaks(benchmark::State& state) {
    const auto points = static_cast<std::size_t>(state.range(0));
    std::vector<float> v(points);
    for (std::size_t i = 0; i < points; ++i)
        v[i] = static_cast<float>(std::sin(0.01 * static_cast<double>(i)));
    tl::FourierAnalysis spectrum(points, tl::WindowFunction::Hann);
    spectrum.compute(v);
    for (auto _ : state)
        benchmark::DoNotOptimize(spectrum.peaks(5, 0.001));
}
BENCHMARK(BM_FourierPeaks)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

/// The trigger catching up with 10^6 new points of a 50-sample-period sine: cost per sample.
void BM_TriggerCatchUp(benchmark::State& state) {
    tl::TraceStore trace;
    for (std::size_t i = 0; i < 1'000'000; ++i)
        trace.append(static_cast<float>(std::sin(2 * 3.14159265 * static_cast<double>(i) / 50.3)), 0);
    tl::TriggerSettings s;
    s.level = 0.2f;
    s.hysteresis = 0.05f;
    s.windowLength = 1000;
    for (auto _ : state) {
        tl::TriggerEngine e(s);
        e.catchUp(trace);
        benchmark::DoNotOptimize(e.triggerCount());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 1'000'000);
}
BENCHMARK(BM_TriggerCatchUp)->Unit(benchmark::kMillisecond);

/// One display tick of the XY raster (512 x 512): range(0) new points with a persistence of range(1).
/// The cost follows the pixels and the new points, not the persistence.
void BM_XyTick(benchmark::State& state) {
    const auto fresh = static_cast<std::size_t>(state.range(0));
    const auto persistence = static_cast<std::size_t>(state.range(1));
    tl::TraceStore x, y;
    tl::XyRaster raster(512, 512);
    raster.setFixedRange({-1.1f, 1.1f, -1.1f, 1.1f});
    raster.setPersistence(persistence);
    std::size_t n = 0;
    auto add = [&](std::size_t count) {
        for (std::size_t i = 0; i < count; ++i, ++n) {
            const double a = 0.001 * static_cast<double>(n);
            x.append(static_cast<float>(std::cos(a)), 0);
            y.append(static_cast<float>(std::sin(3 * a)), 0);
        }
    };
    add(persistence);
    raster.update(x, y);
    for (auto _ : state) {
        state.PauseTiming();
        add(fresh);
        state.ResumeTiming();
        raster.update(x, y);
    }
}
BENCHMARK(BM_XyTick)->Args({33, 1000})->Args({33, 1'000'000})->Args({3300, 1'000'000})->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
