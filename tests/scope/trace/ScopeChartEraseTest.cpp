// Ticks that clear only the last paint's strokes from the plot area must leave on the screen exactly
// what a paint from nothing shows, whatever changed between them.

#include "ModelChart.h"
#include "ScopeChart.h"
#include "TracePlottable.h"

#include <QCoreApplication>
#include <QImage>
#include <QScreen>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace {

using tl::ScopeChart;

// One change to the chart, with a name for failure messages. The changes build on each other: a
// step starts from whatever state the earlier ones left.
struct Step {
    const char* name;
    std::function<void(tl::test::ModelChart&)> change; ///< made before the tick, after the new points
};

// The parameter places the chart: true puts it at (37, 23) inside the window, false at the
// window's corner. With an offset, a mix-up of chart and window coordinates would show as
// differing pixels.
class ScopeChartErase : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        window = std::make_unique<QWidget>();
        window->resize(1260, 640);
        chart = new tl::test::ModelChart(window.get());
        chart->setGeometry(GetParam() ? 37 : 0, GetParam() ? 23 : 0, 1194, 572);
        window->show();
        QCoreApplication::processEvents();
        // Two traces: few enough strokes that clearing them beats a fill, so the ticks erase.
        for (int k = 0; k < ScopeChart::kChannels; ++k)
            chart->setTraceActive(k, k < kTraces);
    }
    static constexpr int kTraces = 2;

    // A slow sine, a saw tooth of 13 steps and an offset of 20 per channel. It depends on k and i
    // alone, so runs are repeatable: value(1, 0) is 0 + 1 + 20 = 21.
    static float value(int k, std::size_t i) {
        return float(std::sin(double(i) * 0.002 * (k + 1)) * 40 + double((i * 7 + k) % 13) + k * 20);
    }
    void append(std::size_t count) {
        // Both traces get a NaN at points 500, 1497, 2494 and so on, so the ticks also meet breaks
        // in the lines.
        for (std::size_t j = 0; j < count; ++j, ++n)
            for (int k = 0; k < kTraces; ++k)
                chart->appendPoint(k, n % 997 == 500 ? std::nanf("") : value(k, n), std::int32_t(n + 1));
    }
    /// The chart's pixels in the window as they are, nothing painted again.
    QImage onScreen() {
        // twice: widgets shown again repaint from an update posted by the first round
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        // Reads the window's pixels back from the screen, then cuts out the chart's rectangle, so
        // the result has the same size and origin as fresh().
        const QImage all = window->screen()->grabWindow(window->winId()).toImage();
        return all.copy(QRect(chart->mapTo(window.get(), QPoint()), chart->size()))
            .convertToFormat(QImage::Format_RGB32);
    }
    /// The chart painted from nothing, off the screen.
    QImage fresh() { return chart->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    std::unique_ptr<QWidget> window;
    tl::test::ModelChart* chart = nullptr; // owned by window
    std::size_t n = 0;
};

TEST_P(ScopeChartErase, TicksShowWhatAPaintFromNothingShows) {
    auto* extra = new QCPItemStraightLine(chart); // a line in the plot area that the erasing does not follow
    extra->setVisible(false);
    // A pen of width 0 is cosmetic: it stays one pixel wide at any zoom.
    extra->setPen(QPen(QColor(90, 90, 200), 0));
    // Two points with the same key, 3000, make the line vertical.
    extra->point1->setCoords(3000, 0);
    extra->point2->setCoords(3000, 1);
    // The order matters: "back to two traces" needs the ten before it, "opaque pens again" undoes
    // the translucent pen, and the last step zooms out from "zoomed in".
    const Step steps[] = {
        {"automatic ranges, sparse", [](tl::test::ModelChart&) {}},
        {"automatic ranges, zoomed out", [this](tl::test::ModelChart&) { append(20000); }},
        {"the same again", [](tl::test::ModelChart&) {}},
        {"axes hold still",
         [](tl::test::ModelChart& c) {
             // With both axes fixed, new points no longer move what is already drawn, so a tick
             // has only strokes to replace.
             c.setBottomAutomatic(false);
             c.setBottomRange(0, 60000);
             c.setLeftAutomatic(false);
             c.setLeftRange(-40, 260);
         }},
        {"ten traces, more strokes than clearing them is worth",
         [](tl::test::ModelChart& c) {
             for (int k = kTraces; k < ScopeChart::kChannels; ++k) {
                 // The extra channels were not fed by append(), so they get 30000 points of their
                 // own, counted from 0.
                 for (std::size_t i = 0; i < 30000; ++i)
                     c.appendPoint(k, value(k, i), std::int32_t(i + 1));
                 c.setTraceActive(k, true);
             }
         }},
        {"the same for a while",
         [this](tl::test::ModelChart& c) {
             for (int tick = 0; tick < 20; ++tick) { // past the paints that log nothing after an overrun
                 append(33);
                 c.refreshIfDirty();
                 // Lets the window system handle each tick's update before the next tick, as it
                 // would between real ticks.
                 QCoreApplication::processEvents();
             }
         }},
        {"back to two traces",
         [](tl::test::ModelChart& c) {
             for (int k = kTraces; k < ScopeChart::kChannels; ++k)
                 c.setTraceActive(k, false);
         }},
        {"a trace hidden", [](tl::test::ModelChart& c) { c.setTraceActive(1, false); }},
        {"a trace cleared", [](tl::test::ModelChart& c) { c.clearTrace(0); }},
        {"a wide pen", [](tl::test::ModelChart& c) { c.series(0)->setPen(QPen(ScopeChart::traceColor(0), 3)); }},
        {"a translucent pen",
         [](tl::test::ModelChart& c) { c.series(0)->setPen(QPen(QColor(255, 255, 255, 120), 1)); }},
        {"opaque pens again", [](tl::test::ModelChart& c) { c.series(0)->setPen(QPen(ScopeChart::traceColor(0), 1)); }},
        {"the grid hidden", [](tl::test::ModelChart& c) { c.setGridVisible(false); }},
        {"the grid shown", [](tl::test::ModelChart& c) { c.setGridVisible(true); }},
        {"a sub-grid", [](tl::test::ModelChart& c) { c.xAxis->grid()->setSubGridVisible(true); }},
        {"no sub-grid", [](tl::test::ModelChart& c) { c.xAxis->grid()->setSubGridVisible(false); }},
        {"another line in the plot", [extra](tl::test::ModelChart&) { extra->setVisible(true); }},
        {"that line gone", [extra](tl::test::ModelChart&) { extra->setVisible(false); }},
        {"automatic ranges again",
         [](tl::test::ModelChart& c) {
             c.setBottomAutomatic(true);
             c.setLeftAutomatic(true);
         }},
        {"a title", [](tl::test::ModelChart& c) { c.setTitleText(QStringLiteral("Title")); }},
        {"resized", [](tl::test::ModelChart& c) { c.resize(1100, 540); }},
        {"hidden and shown",
         [](tl::test::ModelChart& c) {
             c.hide();
             // The hiding has to be processed before show(), or the two might cancel out and
             // nothing would be painted again.
             QCoreApplication::processEvents();
             c.show();
         }},
        {"narrow margin", [](tl::test::ModelChart& c) { c.setRightMargin(ScopeChart::kNarrowMargin); }},
        {"zoomed in", [](tl::test::ModelChart& c) { c.zoomByPercent(40); }},
        {"a gap mark", [](tl::test::ModelChart& c) { c.points.markGap(); }},
        {"another gap mark, zoomed out again",
         [](tl::test::ModelChart& c) {
             c.points.markGap();
             c.resetZoom();
         }},
    };
    append(300);
    for (const Step& step : steps) {
        // Tick 0 adds 33 points in the old state, tick 1 makes the change along with 700 points,
        // and tick 2 adds 33 in the new state. A leftover from the change can so show up at once
        // or one tick later.
        for (int tick = 0; tick < 3; ++tick) {
            append(tick == 1 ? 700 : 33);
            if (tick == 1)
                step.change(*chart);
            chart->refreshIfDirty();
            // The screen is read before fresh() renders the chart, so it holds what the tick
            // itself left there.
            const QImage shown = onScreen();
            const QImage expected = fresh();
            // The loops below use one size for both images, so a mismatch must stop the test here.
            ASSERT_EQ(shown.size(), expected.size()) << step.name;
            int differing = 0;
            for (int y = 0; y < shown.height(); ++y)
                for (int x = 0; x < shown.width(); ++x)
                    differing += shown.pixel(x, y) != expected.pixel(x, y);
            EXPECT_EQ(differing, 0) << step.name << ", tick " << tick;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Placement, ScopeChartErase, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "inAWindow" : "atTheCorner"; });

} // namespace
