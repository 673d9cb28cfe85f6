// The 3D chart and the cube at their design sizes on the display's OpenGL (llvmpipe under Xvfb).
// Run: xvfb-run -a -s "-screen 0 1920x1080x24" build/release/bench/bench_views --benchmark_min_time=3

#include "OnOffSwitch.h"
#include "PointChartGl.h"
#include "TView_3D_Form.h"
#include "T_3D_Chart_Form.h"

#include <QApplication>
#include <QMouseEvent>
#include <QOpenGLWidget>
#include <QSlider>
#include <QTest>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>

namespace {

/// A wandering 3D trajectory: a slow spiral with a fast wobble, every segment a few pixels long.
std::array<float, 10> trajectory(std::size_t i) {
    const double t = double(i) * 1e-3;
    std::array<float, 10> v{};
    v[0] = float(100.0 * std::cos(t) + 10.0 * std::sin(t * 37.0));
    v[1] = float(50.0 * std::sin(t * 0.5) + 10.0 * std::cos(t * 41.0));
    v[2] = float(100.0 * std::sin(t) + 10.0 * std::sin(t * 43.0));
    return v;
}

std::unique_ptr<T_3D_Chart_Form> chartWith(std::size_t points, bool line, bool markers) {
    auto form = std::make_unique<T_3D_Chart_Form>();
    form->show();
    (void)QTest::qWaitForWindowExposed(form.get());
    for (std::size_t i = 0; i < points; ++i)
        form->takeSample(std::int32_t(i + 1), trajectory(i));
    if (!line)
        QTest::mouseClick(form->Slider_Line, Qt::LeftButton);
    if (markers)
        QTest::mouseClick(form->Slider_Point, Qt::LeftButton);
    form->Chart1->grabFramebuffer(); // first upload outside the timing
    return form;
}

// One turned picture per iteration through the rotation bar, rendered and read back.
void turnByBar(benchmark::State& state, T_3D_Chart_Form& form) {
    int r = 0;
    for (auto _ : state) {
        form.TrackBar_Rotation->setValue(r);
        r = (r + 3) % 361;
        benchmark::DoNotOptimize(form.Chart1->grabFramebuffer());
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["drawn"] = double(form.Chart1->lastPictureVertices());
}

/// Runs the event loop until `swapped` moves on: the picture asked for is on the window.
void waitForSwap(const int& swapped) {
    const int before = swapped;
    while (swapped == before)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Turning at the starting turn budget (the budget only follows pictures that reach the screen).
void BM_Chart3DTurn(benchmark::State& state) {
    auto form = chartWith(std::size_t(state.range(0)), true, state.range(1) != 0);
    if (!form->Chart1) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    turnByBar(state, *form);
    state.counters["points"] = double(form->Series1().size());
}
BENCHMARK(BM_Chart3DTurn)
    ->ArgsProduct({{10'000, 100'000, 1'000'000}, {0, 1}})
    ->ArgNames({"points", "markers"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Turning on screen: right-button moves over the chart, each waited for until its picture has been
// swapped onto the window (drawing, composing into the window and presenting).
void BM_Chart3DRightDragOnScreen(benchmark::State& state) {
    auto form = chartWith(std::size_t(state.range(0)), true, false);
    tl::PointChartGl* chart = form->Chart1;
    int swapped = 0;
    QObject::connect(chart, &QOpenGLWidget::frameSwapped, [&] { ++swapped; });
    const QPoint from = chart->rect().center();
    QTest::mousePress(chart, Qt::RightButton, Qt::NoModifier, from);
    int dx = 0;
    for (auto _ : state) {
        dx = (dx + 2) % 200;
        const QPointF at(from + QPoint(dx - 100, 0));
        QMouseEvent move(QEvent::MouseMove, at, chart->mapToGlobal(at), Qt::NoButton, Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(chart, &move);
        waitForSwap(swapped);
    }
    QTest::mouseRelease(chart, Qt::RightButton, Qt::NoModifier, from);
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["drawn"] = double(chart->lastPictureVertices());
    state.counters["budget"] = double(chart->turnBudget());
}
BENCHMARK(BM_Chart3DRightDragOnScreen)
    ->Arg(1'000)
    ->Arg(1'000'000)
    ->ArgName("points")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Turning 10^6 points with other detail budgets: how the picture's cost follows the vertices drawn.
void BM_Chart3DTurnBudget(benchmark::State& state) {
    auto form = chartWith(1'000'000, true, false);
    form->Chart1->setDetailBudgets(std::size_t(state.range(0)), std::size_t(state.range(0)));
    form->Chart1->grabFramebuffer();
    turnByBar(state, *form);
}
BENCHMARK(BM_Chart3DTurnBudget)
    ->Arg(0)
    ->Arg(15'000)
    ->Arg(30'000)
    ->Arg(60'000)
    ->Arg(120'000)
    ->Arg(2'000'000)
    ->ArgName("budget")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A refresh while data flows: three new points (100 frames/s over 30 ms) after 10^6, then a picture.
void BM_Chart3DAppendAndRepaint(benchmark::State& state) {
    auto form = chartWith(1'000'000, true, false);
    std::size_t i = 1'000'000;
    for (auto _ : state) {
        for (int k = 0; k < 3; ++k, ++i)
            form->takeSample(std::int32_t(i + 1), trajectory(i));
        benchmark::DoNotOptimize(form->Chart1->grabFramebuffer());
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["allocations"] = form->Chart1->bufferAllocations();
    state.counters["drawn"] = double(form->Chart1->lastPictureVertices());
}
BENCHMARK(BM_Chart3DAppendAndRepaint)->Unit(benchmark::kMillisecond)->UseRealTime();

// The per-frame part alone: one point into the series (amortised O(1), no GL).
void BM_Chart3DTakeSample(benchmark::State& state) {
    T_3D_Chart_Form form;
    std::size_t i = 0;
    for (auto _ : state) {
        form.takeSample(std::int32_t(i + 1), trajectory(i & 4095));
        if (++i == 10'000'000) {
            state.PauseTiming();
            form.Clearn_3D_ButtonClick();
            i = 0;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_Chart3DTakeSample);

// The cube: one picture at the design size per iteration.
void BM_CubeRedraw(benchmark::State& state) {
    TView_3D_Form form;
    form.show();
    (void)QTest::qWaitForWindowExposed(&form);
    if (!form.glView()) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    float yaw = 0;
    for (auto _ : state) {
        form.setAngles(10, 20, yaw += 1.0f);
        benchmark::DoNotOptimize(form.glView()->grabFramebuffer());
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CubeRedraw)->Unit(benchmark::kMillisecond)->UseRealTime();

// The cube on screen: each new angle waited for until its picture has been swapped onto the window.
void BM_CubeOnScreen(benchmark::State& state) {
    TView_3D_Form form;
    form.show();
    (void)QTest::qWaitForWindowExposed(&form);
    if (!form.glView()) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    form.Timer1->stop(); // one picture per iteration, asked for here
    int swapped = 0;
    QObject::connect(form.glView(), &QOpenGLWidget::frameSwapped, [&] { ++swapped; });
    float yaw = 0;
    for (auto _ : state) {
        form.setAngles(10, 20, yaw += 1.0f);
        form.On_Draw();
        waitForSwap(swapped);
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CubeOnScreen)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_LOGGING_RULES", "qt.qpa.*=false");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
