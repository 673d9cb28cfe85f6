// A mouse move over the chart with the cross-hair, its label and the magnifier on, against a full
// repaint, at 10 traces of 10^7 points. Run: build/release/bench/bench_measure

#include "MeasurementTools.h"
#include "ModelChart.h"
#include "ScopeChart.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPixmap>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

float sample(std::size_t i) {
    const double x = double(i);
    return float(100.0 * std::sin(x * 1e-4) + 5.0 * std::sin(x * 0.37) + double(i % 13));
}

struct Scene {
    tl::test::ModelChart chart;
    std::unique_ptr<tl::MeasurementTools> tools;
    explicit Scene(std::size_t n) {
        chart.resize(1194, 551);
        chart.show();
        QCoreApplication::processEvents();
        for (int k = 0; k < tl::ScopeChart::kChannels; ++k) {
            chart.setTraceActive(k, true);
            for (std::size_t i = 0; i < n; ++i)
                chart.appendPoint(k, sample(i + std::size_t(k) * 977) + float(k) * 30.f, std::int32_t(i + 1));
        }
        tools = std::make_unique<tl::MeasurementTools>(&chart);
        tools->toggleHorizontalBand();
        tools->toggleVerticalBand();
        tools->toggleCrossHair();
        tools->toggleMagnifier();
        chart.markDirty();
        chart.refreshIfDirty();
    }
};

Scene& scene(std::size_t n) {
    static std::unique_ptr<Scene> s;
    static std::size_t made = 0;
    if (!s || made != n) {
        s.reset();
        s = std::make_unique<Scene>(n);
        made = n;
    }
    return *s;
}

/// What a mouse move costs: readout, cross-hair and label moved, the tool layer redrawn, the window picture.
void BM_MouseMoveWithTools(benchmark::State& state) {
    Scene& s = scene(std::size_t(state.range(0)));
    const QRect plot = s.chart.axisRect()->rect();
    int step = 0;
    for (auto _ : state) {
        const QPointF at(plot.left() + 20 + (step % 600), plot.center().y() + ((step + 1) % 40));
        ++step;
        QMouseEvent move(QEvent::MouseMove, at, s.chart.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        s.tools->mouseMove(&move);
        QPixmap p = s.chart.grab();
        benchmark::DoNotOptimize(p);
    }
}
BENCHMARK(BM_MouseMoveWithTools)->Arg(10'000'000)->Unit(benchmark::kMillisecond)->MinTime(2);

/// The display refresh with the same tools on: everything replotted, then the window picture.
void BM_FullRepaintWithTools(benchmark::State& state) {
    Scene& s = scene(std::size_t(state.range(0)));
    for (auto _ : state) {
        s.chart.markDirty();
        s.chart.refreshIfDirty();
        QPixmap p = s.chart.grab();
        benchmark::DoNotOptimize(p);
    }
}
BENCHMARK(BM_FullRepaintWithTools)->Arg(10'000'000)->Unit(benchmark::kMillisecond)->MinTime(2);

/// The window picture alone, the floor under both figures above.
void BM_PictureOnly(benchmark::State& state) {
    Scene& s = scene(std::size_t(state.range(0)));
    for (auto _ : state) {
        QPixmap p = s.chart.grab();
        benchmark::DoNotOptimize(p);
    }
}
BENCHMARK(BM_PictureOnly)->Arg(10'000'000)->Unit(benchmark::kMillisecond)->MinTime(2);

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
