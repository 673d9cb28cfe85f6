// Trace storage and chart repaint at capture sizes up to 10^7 points per trace.
// Run: QT_QPA_PLATFORM=offscreen build-rel/bench/bench_scope

#include "ScopeChart.h"
#include "SevenSegmentDisplay.h"
#include "TraceStore.h"

#include <QApplication>
#include <QPixmap>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

float sample(std::size_t i) {
    // A slow sine with a fast ripple: every pixel column holds a real min..max spread.
    const double x = double(i);
    return float(100.0 * std::sin(x * 1e-4) + 5.0 * std::sin(x * 0.37) + double(i % 13));
}

std::size_t residentBytes() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return std::size_t(resident) * std::size_t(sysconf(_SC_PAGESIZE));
}

void BM_TraceStoreAppend(benchmark::State& state) {
    std::vector<float> ring(4096); // values computed ahead: the append is what is timed
    for (std::size_t i = 0; i < ring.size(); ++i)
        ring[i] = sample(i);
    tl::TraceStore store;
    std::size_t i = 0;
    for (auto _ : state) {
        store.append(ring[i & 4095], std::int32_t(i + 1));
        if (++i == 10'000'000) { // keep the working set at capture size
            state.PauseTiming();
            store.clear();
            i = 0;
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TraceStoreAppend);

void BM_TraceStoreMemory(benchmark::State& state) {
    const auto n = std::size_t(state.range(0));
    for (auto _ : state) {
        const std::size_t before = residentBytes();
        auto store = std::make_unique<tl::TraceStore>();
        for (std::size_t i = 0; i < n; ++i)
            store->append(sample(i), std::int32_t(i + 1));
        state.counters["bytes_per_point"] = double(store->memoryBytes()) / double(n);
        state.counters["rss_bytes_per_point"] = double(residentBytes() - before) / double(n);
    }
}
BENCHMARK(BM_TraceStoreMemory)->Arg(10'000'000)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_TraceStoreMinMaxAll(benchmark::State& state) {
    tl::TraceStore store;
    const auto n = std::size_t(state.range(0));
    for (std::size_t i = 0; i < n; ++i)
        store.append(sample(i), std::int32_t(i + 1));
    std::size_t b = 0;
    for (auto _ : state) {
        float lo = 0, hi = 0;
        benchmark::DoNotOptimize(store.minMax(b, n - b, lo, hi));
        b = (b + 17) % 1000;
    }
}
BENCHMARK(BM_TraceStoreMinMaxAll)->Arg(10'000)->Arg(10'000'000);

/// One display-timer tick of the main chart: automatic ranges, replot, then the window picture.
void BM_ChartRepaint(benchmark::State& state) {
    const auto n = std::size_t(state.range(0));
    tl::ScopeChart chart;
    chart.resize(1194, 572);
    chart.show();
    QCoreApplication::processEvents();
    for (int k = 0; k < tl::ScopeChart::kChannels; ++k) {
        chart.setTraceActive(k, true);
        for (std::size_t i = 0; i < n; ++i)
            chart.appendPoint(k, sample(i + std::size_t(k) * 977) + float(k) * 30.f, std::int32_t(i + 1));
        chart.display(k)->setValue(double(k) * 1.25);
    }
    for (auto _ : state) {
        chart.markDirty();
        chart.refreshIfDirty();
        QPixmap p = chart.grab();
        benchmark::DoNotOptimize(p);
    }
    state.counters["points_per_trace"] = double(n);
}
BENCHMARK(BM_ChartRepaint)->Arg(1'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond)->MinTime(3);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
