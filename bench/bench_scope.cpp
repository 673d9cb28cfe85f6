// Trace storage and chart repaint at capture sizes up to 10^7 points per trace.
// Run: build/release/bench/bench_scope (offscreen platform unless QT_QPA_PLATFORM says otherwise)

#include "ModelChart.h"
#include "ScopeChart.h"
#include "SevenSegmentDisplay.h"
#include "TraceStore.h"

#include <QApplication>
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

/// Appends value(i) for i = 0, 1, ... to one store, cleared every 10^7 points outside the timing so the
/// working set stays at capture size.
template <class Value> void appendLoop(benchmark::State& state, Value value) {
    tl::TraceStore store;
    std::size_t i = 0;
    for (auto _ : state) {
        store.append(value(i), std::int32_t(i + 1));
        if (++i == 10'000'000) {
            state.PauseTiming();
            store.clear();
            i = 0;
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_TraceStoreAppend(benchmark::State& state) {
    std::vector<float> ring(4096); // values computed ahead: the append is what is timed
    for (std::size_t i = 0; i < ring.size(); ++i)
        ring[i] = sample(i);
    appendLoop(state, [&](std::size_t i) { return ring[i & 4095]; });
}
BENCHMARK(BM_TraceStoreAppend);

/// Appends of a counting channel (10 f + c, as a device's frame counter): every value is a new maximum,
/// so each append widens the open entry of every index level.
void BM_TraceStoreAppendRising(benchmark::State& state) {
    appendLoop(state, [](std::size_t i) { return float(10 * i + 3); });
}
BENCHMARK(BM_TraceStoreAppendRising);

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

/// The index reads of ten zoomed-out traces: min/max of each of 940 pixel columns over the whole of every
/// trace, column edges on 64-point blocks as the drawing snaps them far zoomed out.
void BM_TraceStoreColumns(benchmark::State& state) {
    const auto n = std::size_t(state.range(0));
    std::vector<std::unique_ptr<tl::TraceStore>> stores;
    for (int k = 0; k < 10; ++k) {
        stores.push_back(std::make_unique<tl::TraceStore>());
        for (std::size_t i = 0; i < n; ++i)
            stores.back()->append(sample(i + std::size_t(k) * 977), std::int32_t(i + 1));
    }
    constexpr std::size_t kColumns = 940;
    const double step = double(n) / kColumns;
    const std::size_t snap = step >= 512 ? 64 : 1;
    for (auto _ : state) {
        float acc = 0;
        for (const auto& store : stores)
            for (std::size_t c = 0; c < kColumns; ++c) {
                const auto b = std::size_t(double(c) * step), e = std::size_t(double(c + 1) * step);
                float lo = 0, hi = 0;
                store->minMax(b - b % snap, e - e % snap, lo, hi);
                acc += hi - lo;
            }
        benchmark::DoNotOptimize(acc);
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(kColumns) * 10);
}
BENCHMARK(BM_TraceStoreColumns)->Arg(100'000)->Arg(10'000'000)->Unit(benchmark::kMicrosecond);

/// The same reads as one batch per trace (TraceStore::minMaxRuns), as the drawing does them; skipped
/// where the store has no such call (the code before it).
template <class Store> void columnRuns(benchmark::State& state) {
    if constexpr (requires(const Store& s, std::vector<std::size_t> e) { s.minMaxRuns(e, {}); }) {
        const auto n = std::size_t(state.range(0));
        std::vector<std::unique_ptr<Store>> stores;
        for (int k = 0; k < 10; ++k) {
            stores.push_back(std::make_unique<Store>());
            for (std::size_t i = 0; i < n; ++i)
                stores.back()->append(sample(i + std::size_t(k) * 977), std::int32_t(i + 1));
        }
        constexpr std::size_t kColumns = 940;
        const double step = double(n) / kColumns;
        std::size_t snap = 1; // as the drawing snaps column edges far zoomed out
        if (step >= 512) {
            snap = 64;
            while (double(snap) * 64 <= step)
                snap *= 8;
        }
        std::vector<std::size_t> edges(kColumns + 1);
        for (std::size_t c = 0; c <= kColumns; ++c) {
            const auto x = std::size_t(double(c) * step);
            edges[c] = x - x % snap;
        }
        std::vector<typename Store::Bounds> out(kColumns);
        for (auto _ : state) {
            float acc = 0;
            for (const auto& store : stores) {
                store->minMaxRuns(edges, out);
                acc += out[kColumns / 2].hi;
            }
            benchmark::DoNotOptimize(acc);
        }
        state.SetItemsProcessed(state.iterations() * std::int64_t(kColumns) * 10);
    } else {
        state.SkipWithError("no TraceStore::minMaxRuns in this build");
    }
}
void BM_TraceStoreColumnRuns(benchmark::State& state) {
    columnRuns<tl::TraceStore>(state);
}
BENCHMARK(BM_TraceStoreColumnRuns)->Arg(100'000)->Arg(10'000'000)->Unit(benchmark::kMicrosecond);

/// Ten shown traces of n points each, as the window shows them: 1194 x 572, shown, displays set.
std::unique_ptr<tl::test::ModelChart> filledChart(std::size_t n) {
    auto chart = std::make_unique<tl::test::ModelChart>();
    chart->resize(1194, 572);
    chart->show();
    QCoreApplication::processEvents();
    for (int k = 0; k < tl::ScopeChart::kChannels; ++k) {
        chart->setTraceActive(k, true);
        for (std::size_t i = 0; i < n; ++i)
            chart->appendPoint(k, sample(i + std::size_t(k) * 977) + float(k) * 30.f, std::int32_t(i + 1));
        chart->display(k)->setValue(double(k) * 1.25);
    }
    chart->refreshIfDirty();
    QCoreApplication::processEvents();
    return chart;
}

/// A repaint of the whole chart, nothing kept from the last one: markDirty(), then the display-timer
/// tick (automatic ranges, every layer painted into the window) and the pending paint events.
void BM_ChartRepaint(benchmark::State& state) {
    const auto n = std::size_t(state.range(0));
    const auto chart = filledChart(n);
    for (auto _ : state) {
        chart->markDirty();
        chart->refreshIfDirty();
        QCoreApplication::processEvents();
    }
    state.counters["points_per_trace"] = double(n);
}
BENCHMARK(BM_ChartRepaint)
    ->Arg(1'000)
    ->Arg(10'000'000)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3)
    ->MeasureProcessCPUTime();

/// The same whole repaint of ten traces of 10^5 points with that many gap marks spread over them: the
/// marks cost their pixel columns, not their number.
void BM_ChartRepaintWithGaps(benchmark::State& state) {
    const auto gaps = std::size_t(state.range(0));
    const auto chart = filledChart(100'000);
    for (std::size_t g = 1; g <= gaps; ++g)
        chart->points.markGapAt(g * 100'000 / (gaps + 1));
    for (auto _ : state) {
        chart->markDirty();
        chart->refreshIfDirty();
        QCoreApplication::processEvents();
    }
    state.counters["gap_marks"] = double(gaps);
}
BENCHMARK(BM_ChartRepaintWithGaps)
    ->Arg(0)
    ->Arg(100)
    ->Arg(99'999)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2)
    ->MeasureProcessCPUTime();

/// One display-timer tick while ten-channel frames flow at 1,000 frames/s (33 new points per trace and
/// new digit display values per tick, 30 ticks/s). Mode 0: automatic bottom axis (the window spans
/// all points, so the axis moves every tick); mode 1: a bottom window that holds still (fixed
/// refreshing page, manual range, zoom), so only the data changed. The traces keep about n points
/// (short ones are refilled every 100 ticks, outside the timing); 40,000 points is the live capture of
/// that rate after 40 s, about 33 points per pixel column.
void BM_ChartTick(benchmark::State& state) {
    const auto n = std::size_t(state.range(0));
    const bool still = state.range(1) == 1;
    auto chart = filledChart(n);
    if (still) {
        chart->setBottomAutomatic(false);
        chart->setBottomRange(0, double(n) * 1.25 + 5000);
        chart->setLeftAutomatic(false);
        chart->setLeftRange(-150, 450);
    }
    constexpr std::size_t kPerTick = 33;
    std::size_t at = n;
    for (auto _ : state) {
        if (n <= 100'000 && at >= n + 100 * kPerTick) { // back to n points, outside the timing
            state.PauseTiming();
            for (int k = 0; k < tl::ScopeChart::kChannels; ++k) {
                chart->clearTrace(k);
                for (std::size_t i = 0; i < n; ++i)
                    chart->appendPoint(k, sample(i + std::size_t(k) * 977) + float(k) * 30.f, std::int32_t(i + 1));
            }
            at = n;
            chart->refreshIfDirty();
            QCoreApplication::processEvents();
            state.ResumeTiming();
        }
        for (std::size_t j = 0; j < kPerTick; ++j, ++at)
            for (int k = 0; k < tl::ScopeChart::kChannels; ++k)
                chart->appendPoint(k, sample(at + std::size_t(k) * 977) + float(k) * 30.f, std::int32_t(at + 1));
        for (int k = 0; k < tl::ScopeChart::kChannels; ++k)
            chart->display(k)->setValue(double(sample(at + std::size_t(k) * 977)));
        chart->refreshIfDirty();
        QCoreApplication::processEvents(); // the digit displays paint here
    }
    state.counters["points_per_trace"] = double(n);
}
BENCHMARK(BM_ChartTick)
    ->ArgsProduct({{1'000, 40'000, 300'000, 3'600'000, 10'000'000}, {0, 1}})
    ->ArgNames({"points", "still"})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3)
    ->MeasureProcessCPUTime();

/// The tick of the live program's everyday case: ten shown traces of about 20,000 points growing by 33 per
/// tick under the automatic axes (nine slow sawtooths near the bottom and a ramp across the plot, as the
/// simulator's default set draws them), and ten digit displays whose last three or four digits change.
void BM_LiveTick(benchmark::State& state) {
    const auto value = [](int k, std::size_t i) {
        return k == 9 ? float(i) : float((i * std::size_t(k + 1)) % 3511) * 0.1f + float(k);
    };
    constexpr std::size_t kStart = 20'000, kPerTick = 33;
    auto chart = filledChart(0);
    std::size_t at = 0;
    for (auto _ : state) {
        if (at == 0 || at >= kStart + 300 * kPerTick) { // back to kStart points, outside the timing
            state.PauseTiming();
            for (int k = 0; k < tl::ScopeChart::kChannels; ++k) {
                chart->clearTrace(k);
                for (std::size_t i = 0; i < kStart; ++i)
                    chart->appendPoint(k, value(k, i), std::int32_t(i + 1));
            }
            at = kStart;
            chart->refreshIfDirty();
            QCoreApplication::processEvents();
            state.ResumeTiming();
        }
        for (std::size_t j = 0; j < kPerTick; ++j, ++at)
            for (int k = 0; k < tl::ScopeChart::kChannels; ++k)
                chart->appendPoint(k, value(k, at), std::int32_t(at + 1));
        for (int k = 0; k < tl::ScopeChart::kChannels; ++k)
            chart->display(k)->setValue(double(at) * 0.01 * (k + 1) - 40.0 * k);
        chart->refreshIfDirty();
        QCoreApplication::processEvents(); // the digit displays paint here
    }
}
BENCHMARK(BM_LiveTick)->Unit(benchmark::kMicrosecond)->MinTime(3)->MeasureProcessCPUTime();

/// The ten digit displays of a chart on one display-timer tick while a counter set flows at 1,000
/// frames/s (33 frames per tick, so each display's last digits change every tick), no new trace points:
/// the displays' refresh and their paint events.
void BM_DigitDisplayTick(benchmark::State& state) {
    const auto chart = filledChart(1'000);
    double frame = 0;
    for (auto _ : state) {
        frame += 33;
        for (int k = 0; k < tl::ScopeChart::kChannels; ++k)
            chart->display(k)->setValue(frame * 0.001 * (k + 1) - 40.0 * k);
        chart->refreshIfDirty();
        QCoreApplication::processEvents(); // the digit displays paint here
    }
}
BENCHMARK(BM_DigitDisplayTick)->Unit(benchmark::kMicrosecond)->MinTime(3)->MeasureProcessCPUTime();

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
