// A zoomed-out trace keeps the min/max of columns whose points did not change between paints; after
// any sequence of appends, clears and window moves it must show what a chart drawing the same points
// for the first time shows.
#include "ModelChart.h"
#include "ScopeChart.h"

#include <QCoreApplication>
#include <QImage>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace {

using tl::ScopeChart;

constexpr int kTraces = 2;

struct Scene {
    std::vector<float> values[kTraces];
    double lo = 0, hi = 1;
};

std::unique_ptr<tl::test::ModelChart> makeChart() {
    auto chart = std::make_unique<tl::test::ModelChart>();
    chart->resize(900, 420);
    chart->show();
    QCoreApplication::processEvents();
    for (int k = 0; k < ScopeChart::kChannels; ++k)
        chart->setTraceActive(k, k < kTraces);
    chart->setLeftAutomatic(false);
    chart->setLeftRange(-80, 120);
    chart->setBottomAutomatic(false);
    return chart;
}

QImage picture(tl::test::ModelChart& chart, const Scene& s) {
    chart.setBottomRange(s.lo, s.hi);
    chart.refreshIfDirty();
    return chart.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

/// A chart that has only ever seen the scene's points.
QImage fresh(const Scene& s) {
    auto chart = makeChart();
    for (std::size_t i = 0; i < s.values[0].size(); ++i)
        for (int k = 0; k < kTraces; ++k)
            chart->appendPoint(k, s.values[k][i], std::int32_t(i + 1));
    return picture(*chart, s);
}

float wave(int k, std::size_t i, double phase) {
    return float(40 * std::sin(double(i) * 2e-5 + phase + k) + double(i % 23) - 11 * k + (i % 4099 == 0 ? 30 : 0));
}

struct Step {
    const char* name;
    std::function<void(tl::test::ModelChart&, Scene&)> apply;
};

void append(tl::test::ModelChart& chart, Scene& s, std::size_t count, double phase) {
    const std::size_t from = s.values[0].size();
    for (std::size_t i = from; i < from + count; ++i)
        for (int k = 0; k < kTraces; ++k) {
            s.values[k].push_back(wave(k, i, phase));
            chart.appendPoint(k, s.values[k].back(), std::int32_t(i + 1));
        }
}

void refill(tl::test::ModelChart& chart, Scene& s, std::size_t count, double phase) {
    for (int k = 0; k < kTraces; ++k) {
        chart.trace(k).clear();
        s.values[k].clear();
    }
    append(chart, s, count, phase);
}

/// A display tick of a live capture under the automatic bottom axis: count new points, the window over all.
void live(tl::test::ModelChart& chart, Scene& s, std::size_t count) {
    append(chart, s, count, 4);
    s.lo = 0;
    s.hi = double(s.values[0].size() - 1);
}

TEST(TraceColumnReuse, EveryPaintShowsWhatAFreshChartShows) {
    const std::vector<Step> steps = {
        {"firstPaint", [](tl::test::ModelChart& c, Scene& s) { append(c, s, 200000, 0), s.lo = 0, s.hi = 250000; }},
        {"repaintUnchanged", [](tl::test::ModelChart& c, Scene&) { c.markDirty(); }},
        {"appendInsideAStillWindow", [](tl::test::ModelChart& c, Scene& s) { append(c, s, 20000, 0); }},
        {"appendPartOfAColumn", [](tl::test::ModelChart& c, Scene& s) { append(c, s, 7, 0); }},
        {"clearAndRefillToTheSameSize", [](tl::test::ModelChart& c, Scene& s) { refill(c, s, 220007, 2.5); }},
        {"windowMoves", [](tl::test::ModelChart&, Scene& s) { s.lo = 3000, s.hi = 253000; }},
        {"windowZoomsIn", [](tl::test::ModelChart&, Scene& s) { s.lo = 50000, s.hi = 150000; }},
        {"appendBeyondTheWindow", [](tl::test::ModelChart& c, Scene& s) { append(c, s, 30000, 2.5); }},
        {"windowBackOverTheEnd", [](tl::test::ModelChart&, Scene& s) { s.lo = 0, s.hi = 300000; }},
        {"clearAndRefillShorter", [](tl::test::ModelChart& c, Scene& s) { refill(c, s, 120000, 1); }},
        // The automatic axis of a live capture: the window spans every point, so each tick moves every
        // column edge by a few points, most of them inside their 64-point blocks.
        {"liveTick", [](tl::test::ModelChart& c, Scene& s) { live(c, s, 33); }},
        {"liveTickAgain", [](tl::test::ModelChart& c, Scene& s) { live(c, s, 33); }},
        {"liveTickOfAFewPoints", [](tl::test::ModelChart& c, Scene& s) { live(c, s, 3); }},
        {"liveTickAfterAClear", [](tl::test::ModelChart& c, Scene& s) { refill(c, s, 120003, 4), live(c, s, 33); }},
    };
    auto chart = makeChart();
    Scene scene;
    for (const Step& step : steps) {
        step.apply(*chart, scene);
        const QImage shown = picture(*chart, scene);
        const QImage expected = fresh(scene);
        ASSERT_EQ(shown.size(), expected.size());
        int differing = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                differing += shown.pixel(x, y) != expected.pixel(x, y);
        EXPECT_EQ(differing, 0) << "after " << step.name;
    }
}

} // namespace
