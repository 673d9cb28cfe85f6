// One display refresh of the independent channel view while 100,000 frames/s arrive: 3,000 new samples
// taken, then the bars and the ten plots repainted and the window's picture brought up to date, at a short
// and at a long capture. Run (offscreen): build/release/bench/bench_channel_view

#include "ChannelPlot.h"
#include "TChart_Alone_Form.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <memory>

namespace {

constexpr int kSamplesPerTick = 3000; // 100,000 frames/s at a 30 ms refresh

std::array<float, 10> frameValues(std::int32_t n) {
    std::array<float, 10> v{};
    for (int c = 0; c < 10; ++c)
        v[std::size_t(c)] = float(100.0 * std::sin(double(n) * 1e-3 * (c + 1)) + double(n % 13));
    return v;
}

struct Scene {
    TChart_Alone_Form view{nullptr, nullptr, nullptr};
    std::int32_t n = 0;
    explicit Scene(std::int64_t points) {
        view.show();
        QCoreApplication::processEvents();
        while (n < points) {
            ++n;
            view.takeSample(n, frameValues(n));
        }
        view.refreshView();
        QCoreApplication::processEvents();
    }
};

std::unique_ptr<Scene>& scene(std::int64_t points) {
    static std::unique_ptr<Scene> s;
    static std::int64_t made = -1;
    if (made != points) {
        s.reset();
        s = std::make_unique<Scene>(points);
        made = points;
    }
    return s;
}

/// Samples taken and one refresh: what the view adds to a display tick at 100,000 frames/s.
void BM_RefreshTick(benchmark::State& state) {
    Scene& s = *scene(state.range(0));
    for (auto _ : state) {
        for (int i = 0; i < kSamplesPerTick; ++i) {
            ++s.n;
            s.view.takeSample(s.n, frameValues(s.n));
        }
        s.view.refreshView();
        QCoreApplication::processEvents(); // the queued paint of the window
    }
    state.counters["points_per_plot"] = double(s.view.Plot(1)->pointCount());
}
BENCHMARK(BM_RefreshTick)->Arg(1000)->Arg(10'000'000)->Unit(benchmark::kMillisecond)->Iterations(100);

/// The samples alone, nothing repainted.
void BM_TakeOnly(benchmark::State& state) {
    Scene& s = *scene(state.range(0));
    for (auto _ : state)
        for (int i = 0; i < kSamplesPerTick; ++i) {
            ++s.n;
            s.view.takeSample(s.n, frameValues(s.n));
        }
}
BENCHMARK(BM_TakeOnly)->Arg(1000)->Arg(10'000'000)->Unit(benchmark::kMillisecond)->Iterations(100);

/// The refresh alone (nothing new since the last one but the window moved): the repaint cost.
void BM_RepaintOnly(benchmark::State& state) {
    Scene& s = *scene(state.range(0));
    for (auto _ : state) {
        ++s.n;
        s.view.takeSample(s.n, frameValues(s.n));
        s.view.refreshView();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_RepaintOnly)->Arg(1000)->Arg(10'000'000)->Unit(benchmark::kMillisecond)->Iterations(200);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
