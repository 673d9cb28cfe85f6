/*
 * Feeds samples to a ScopeChart and checks its axis ranges, its signals and the pixels it draws.
 * The usual path is appendPoint(), then refreshIfDirty() as the tick that brings ranges and
 * picture up to date, then a grab whose pixels are counted by colour inside the plot area. The
 * tests rely on a point's key being its index, so coordToPixel() tells where a sample must appear.
 * Later tests compare ticks that repaint the plot area alone with whole repaints, and count paint
 * events on the digit displays.
 */
#include "ScopeChart.h"
#include "ModelChart.h"
#include "SevenSegmentDisplay.h"
#include "TracePlottable.h"

#include <QCoreApplication>
#include <QImage>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

using tl::ScopeChart;

constexpr int kWidth = 1194;
constexpr int kHeight = 572;

// Starts each test with a shown chart and channel 0 alone active; a test that needs other channels
// switches them on.
class ScopeChartTest : public ::testing::Test {
protected:
    void SetUp() override {
        chart = std::make_unique<tl::test::ModelChart>();
        chart->resize(kWidth, kHeight);
        chart->show();
        QCoreApplication::processEvents();
        for (int k = 0; k < ScopeChart::kChannels; ++k)
            chart->setTraceActive(k, k == 0);
    }

    // Refreshes before grabbing, so points and settings changed since the last tick are in the
    // picture. A pending refresh also emits refreshed(), which matters to tests with a spy on it.
    QImage shot() {
        chart->refreshIfDirty();
        return chart->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    /// Pixels of colour c inside the plot area, in columns [x0, x1] and rows [y0, y1].
    int countIn(const QImage& img, QRgb c, int x0, int x1, int y0, int y1) const {
        // The limits are cut to the plot area, so axis labels and displays are never counted, and
        // a range wholly outside it gives 0.
        const QRect r = chart->axisRect()->rect();
        int n = 0;
        for (int x = std::max(x0, r.left()); x <= std::min(x1, r.right()); ++x)
            for (int y = std::max(y0, r.top()); y <= std::min(y1, r.bottom()); ++y)
                n += img.pixel(x, y) == c;
        return n;
    }

    int countInPlot(const QImage& img, QRgb c) const {
        const QRect r = chart->axisRect()->rect();
        return countIn(img, c, r.left(), r.right(), r.top(), r.bottom());
    }

    std::unique_ptr<tl::test::ModelChart> chart;
};

// One sample of the given height at index at, among points samples that are otherwise zero. A
// negative height makes the spike point down.
struct SpikeCase {
    std::size_t points;
    std::size_t at;
    float height;
};

class ScopeChartSpike : public ScopeChartTest, public ::testing::WithParamInterface<SpikeCase> {};

TEST_P(ScopeChartSpike, SingleSpikeIsDrawnFullHeight) {
    const auto [points, at, height] = GetParam();
    for (std::size_t i = 0; i < points; ++i)
        chart->appendPoint(0, i == at ? height : 0.f, std::int32_t(i + 1));
    const QImage img = shot();
    ASSERT_EQ(img.width(), kWidth);
    // The n-th point has key n, so the spike's index is also its coordinate on the bottom axis.
    const int x = int(chart->xAxis->coordToPixel(double(at)));
    const int yBase = int(chart->yAxis->coordToPixel(0));
    const int yTip = int(chart->yAxis->coordToPixel(height));
    const QRgb red = qRgb(255, 0, 0);
    // The tip and the middle of the stroke are lit within a pixel of the spike's column.
    EXPECT_GT(countIn(img, red, x - 1, x + 1, yTip - 1, yTip + 1), 0) << "tip missing";
    const int yMid = (yBase + yTip) / 2;
    EXPECT_GT(countIn(img, red, x - 1, x + 1, yMid - 1, yMid + 1), 0) << "stroke missing";
    // Far from the spike only the base line is lit.
    const int xFar = x < kWidth / 2 ? x + 200 : x - 200;
    // For a downward spike the tip lies below the middle on the screen, so the two rows are put in
    // order first. The base line is outside this stretch, which must be empty.
    EXPECT_EQ(countIn(img, red, xFar, xFar, std::min(yMid, yTip), std::max(yMid, yTip)), 0);
    EXPECT_GT(countIn(img, red, xFar, xFar, yBase - 1, yBase + 1), 0) << "base line missing";
}

// With a million points, more than 800 share each pixel column, so a spike shows only if a column
// keeps its extremes. The cases include the first and the last sample, and 1000 points where few
// share a column.
INSTANTIATE_TEST_SUITE_P(Table, ScopeChartSpike,
                         ::testing::Values(SpikeCase{1000000, 500000, 100.f}, SpikeCase{1000000, 123457, -100.f},
                                           SpikeCase{1000000, 0, 100.f}, SpikeCase{1000000, 999999, 100.f},
                                           SpikeCase{1000, 500, 100.f}, SpikeCase{1000, 1, -100.f}),
                         [](const ::testing::TestParamInfo<SpikeCase>& p) {
                             // Test names may hold letters, digits and underscores only, so the
                             // sign becomes a word, as in n1000_at1_down.
                             return "n" + std::to_string(p.param.points) + "_at" + std::to_string(p.param.at) +
                                    (p.param.height < 0 ? "_down" : "_up");
                         });

TEST_F(ScopeChartTest, HiddenChannelKeepsPointsAndIsNotDrawn) {
    for (int i = 0; i < 500; ++i) {
        chart->appendPoint(0, float(i % 10), i + 1);
        chart->appendPoint(1, float(i % 13), i + 1);
    }
    // The points are counted while the channel is still hidden: hiding affects drawing, not
    // storage.
    EXPECT_EQ(chart->trace(1).size(), 500u);
    const QRgb white = qRgb(255, 255, 255);
    EXPECT_EQ(countInPlot(shot(), white), 0);
    chart->setTraceActive(1, true);
    EXPECT_GT(countInPlot(shot(), white), 100);
}

// Samples of hidden channels keep arriving (the traces keep them), but they change nothing drawn: the
// ticks that find only those paint nothing, and showing the channel draws all it kept.
TEST_F(ScopeChartTest, TicksWhereOnlyHiddenTracesGrowPaintNothing) {
    for (int i = 0; i < 200; ++i)
        chart->appendPoint(0, float(i % 10), i + 1);
    chart->refreshIfDirty();
    // The spy is attached after the first refresh, so it counts only what the hidden channel's
    // samples cause.
    QSignalSpy ticks(chart.get(), &ScopeChart::refreshed);
    // shot() also calls refreshIfDirty(), but nothing is pending here, so the spy's count stays at
    // zero.
    const QImage before = shot();
    for (int tick = 0; tick < 3; ++tick) {
        for (int i = 0; i < 500; ++i)
            chart->appendPoint(1, float(i % 13) * 10.f, tick * 500 + i + 1);
        EXPECT_FALSE(chart->dirty()) << "tick " << tick;
        chart->refreshIfDirty();
    }
    EXPECT_EQ(ticks.size(), 0);
    EXPECT_EQ(shot(), before);
    chart->appendPoint(0, 5.f, 201);
    chart->refreshIfDirty();
    EXPECT_EQ(ticks.size(), 1) << "a shown trace's sample is painted";
    chart->setTraceActive(1, true);
    const QImage shown = shot();
    EXPECT_EQ(ticks.size(), 2);
    // Three rounds of 500 hidden samples make 1500 points, whose last key is 1499; channel 0 ends
    // at 200.
    EXPECT_EQ(chart->xAxis->range().upper, 1499.0) << "the hidden samples count once shown";
    EXPECT_GT(countInPlot(shown, ScopeChart::traceColor(1).rgb()), 100);
}

TEST_F(ScopeChartTest, AutomaticRangesSpanShownTracesOnly) {
    for (int i = 0; i < 100; ++i)
        chart->appendPoint(0, i % 2 ? 1.f : -1.f, i + 1);
    for (int i = 0; i < 500; ++i)
        chart->appendPoint(1, 1000.f, i + 1);
    chart->refreshIfDirty();
    EXPECT_EQ(chart->xAxis->range().lower, 0.0);
    // Channel 0 has 100 points, so its last key is 99. The hidden channel's 500 points at 1000
    // must not stretch either axis.
    EXPECT_EQ(chart->xAxis->range().upper, 99.0);
    EXPECT_LT(chart->yAxis->range().upper, 1.1);
    EXPECT_GT(chart->yAxis->range().lower, -1.1);

    chart->setTraceActive(1, true);
    chart->refreshIfDirty();
    EXPECT_EQ(chart->xAxis->range().upper, 499.0);
    EXPECT_GE(chart->yAxis->range().upper, 1000.0);
    // The shown data now span -1 to 1000, and the margin above them has to stay below 10, about
    // one percent.
    EXPECT_LT(chart->yAxis->range().upper, 1010.0);
}

TEST_F(ScopeChartTest, AutomaticLeftRangeKeepsExtremesInsideThePlot) {
    for (int i = 0; i < 300; ++i)
        chart->appendPoint(0, float(i % 50) - 20.f, i + 1);
    chart->refreshIfDirty();
    const QRect r = chart->axisRect()->rect();
    // The values run from -20 to 29. Pixel rows grow downwards, so the maximum must lie just under
    // the top edge and the minimum just above the bottom one, each less than 4 pixels away.
    const double yMax = chart->yAxis->coordToPixel(29);
    const double yMin = chart->yAxis->coordToPixel(-20);
    EXPECT_GT(yMax, r.top());
    EXPECT_LT(yMax, r.top() + 4);
    EXPECT_LT(yMin, r.bottom());
    EXPECT_GT(yMin, r.bottom() - 4);
}

TEST_F(ScopeChartTest, AutomaticLeftRangeFollowsTheManualBottomWindow) {
    for (int i = 0; i < 1000; ++i) {
        // Inside the window a sample equals its index, 100 to 200; outside it swings between plus
        // and minus a million. One outside sample taken into the range would be obvious.
        const bool inside = i >= 100 && i <= 200;
        chart->appendPoint(0, inside ? float(i) : (i % 2 ? 1e6f : -1e6f), i + 1);
    }
    chart->setBottomAutomatic(false);
    chart->setBottomRange(100, 200);
    chart->refreshIfDirty();
    EXPECT_EQ(chart->xAxis->range().lower, 100.0);
    EXPECT_EQ(chart->xAxis->range().upper, 200.0);
    // The range must enclose 100 to 200 with less than one unit to spare at either end.
    EXPECT_GT(chart->yAxis->range().lower, 99.0);
    EXPECT_LE(chart->yAxis->range().lower, 100.0);
    EXPECT_GE(chart->yAxis->range().upper, 200.0);
    EXPECT_LT(chart->yAxis->range().upper, 201.0);

    // Back in automatic mode the window covers all 1000 points, so the large values outside count
    // again.
    chart->setBottomAutomatic(true);
    chart->refreshIfDirty();
    EXPECT_EQ(chart->xAxis->range().upper, 999.0);
    EXPECT_LE(chart->yAxis->range().lower, -1e6);
}

TEST_F(ScopeChartTest, SingleValueGetsSymmetricMargin) {
    for (int i = 0; i < 10; ++i)
        chart->appendPoint(0, 5.f, i + 1);
    chart->refreshIfDirty();
    // Equal samples would give a range of zero height, which cannot be drawn, so a margin is put
    // on both sides and 5 stays in the middle.
    const QCPRange r = chart->yAxis->range();
    EXPECT_GT(r.size(), 0.5);
    EXPECT_NEAR(r.center(), 5.0, 1e-9);
}

// The left axis is still automatic, but the shown channel has only a NaN and the 50 belongs to a
// hidden one. With no value to fit, the range set before stays, and the bottom axis falls back to
// its smallest span.
TEST_F(ScopeChartTest, NothingFiniteKeepsTheLeftRange) {
    chart->setLeftRange(-3, 7);
    chart->appendPoint(0, std::nanf(""), 1);
    chart->appendPoint(1, 50.f, 1); // hidden
    chart->refreshIfDirty();
    EXPECT_EQ(chart->yAxis->range().lower, -3.0);
    EXPECT_EQ(chart->yAxis->range().upper, 7.0);
    EXPECT_EQ(chart->xAxis->range().upper, ScopeChart::kMinBottomSpan);
}

TEST_F(ScopeChartTest, InvertedLeftAxisDrawsLowValuesAtTheTop) {
    for (int i = 0; i < 100; ++i)
        chart->appendPoint(0, float(i), i + 1);
    chart->setLeftInverted(true);
    const QImage img = shot();
    EXPECT_TRUE(chart->yAxis->rangeReversed());
    const int yLow = int(chart->yAxis->coordToPixel(0));
    const int yHigh = int(chart->yAxis->coordToPixel(99));
    // Pixel rows grow downwards, so the smaller row is the higher one: value 0 is now above value
    // 99.
    EXPECT_LT(yLow, yHigh);
    const int xLow = int(chart->xAxis->coordToPixel(0));
    EXPECT_GT(countIn(img, qRgb(255, 0, 0), xLow, xLow + 3, yLow - 2, yLow + 2), 0);
}

TEST_F(ScopeChartTest, UserZoomFreezesAutomaticAxesUntilReset) {
    for (int i = 0; i < 100; ++i)
        chart->appendPoint(0, float(i), i + 1);
    chart->refreshIfDirty();
    const QRect r = chart->axisRect()->rect();
    // Dragging from a to b, down and to the right, marks a rectangle of 200 by 100 pixels around
    // the plot's centre. The same drag backwards is used below to undo the zoom.
    const QPoint a = r.center() - QPoint(100, 50), b = r.center() + QPoint(100, 50);
    QTest::mousePress(chart.get(), Qt::LeftButton, {}, a);
    QTest::mouseMove(chart.get(), b);
    QTest::mouseRelease(chart.get(), Qt::LeftButton, {}, b);
    ASSERT_TRUE(chart->zoomed());
    const QCPRange zoomedX = chart->xAxis->range();
    EXPECT_GT(zoomedX.lower, 0.0);
    EXPECT_LT(zoomedX.upper, 99.0);
    // Without the zoom this sample would stretch both automatic axes; the bottom range must stay
    // as the user left it.
    chart->appendPoint(0, 1000.f, 101);
    chart->refreshIfDirty();
    EXPECT_EQ(chart->xAxis->range(), zoomedX);

    // Dragging towards the upper left undoes the zoom.
    QTest::mousePress(chart.get(), Qt::LeftButton, {}, b);
    QTest::mouseMove(chart.get(), a);
    QTest::mouseRelease(chart.get(), Qt::LeftButton, {}, a);
    EXPECT_FALSE(chart->zoomed());
    // The sample added during the zoom is the 101st, so the restored automatic range ends at key
    // 100. No further refresh is needed for that.
    EXPECT_EQ(chart->xAxis->range().upper, 100.0);
}

TEST_F(ScopeChartTest, RightDragScrollsWithoutZoomRectangle) {
    for (int i = 0; i < 100; ++i)
        chart->appendPoint(0, float(i), i + 1);
    chart->refreshIfDirty();
    const QCPRange before = chart->xAxis->range();
    const QPoint a = chart->axisRect()->rect().center();
    QTest::mousePress(chart.get(), Qt::RightButton, {}, a);
    // The event is built by hand so that it reports the right button as held: a move has no button
    // of its own, but buttons must contain RightButton for the chart to see a drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(a + QPoint(100, 0)), chart->mapToGlobal(QPointF(a + QPoint(100, 0))),
                     Qt::NoButton, Qt::RightButton, {});
    QCoreApplication::sendEvent(chart.get(), &move);
    QTest::mouseRelease(chart.get(), Qt::RightButton, {}, a + QPoint(100, 0));
    EXPECT_TRUE(chart->zoomed());
    EXPECT_FALSE(chart->selectionRect()->isActive());
    EXPECT_LT(chart->xAxis->range().lower, before.lower); // dragged right: earlier samples come into view
    // A scroll shifts both ends by the same amount, so the span must not change.
    EXPECT_NEAR(chart->xAxis->range().size(), before.size(), 1e-9);
}

TEST_F(ScopeChartTest, DisplayClickEmitsItsChannel) {
    QSignalSpy spy(chart.get(), &ScopeChart::displayClicked);
    for (int k = 0; k < ScopeChart::kChannels; ++k)
        QTest::mouseClick(chart->display(k), Qt::LeftButton);
    ASSERT_EQ(spy.count(), ScopeChart::kChannels);
    for (int k = 0; k < ScopeChart::kChannels; ++k)
        EXPECT_EQ(spy.at(k).at(0).toInt(), k);
}

TEST_F(ScopeChartTest, DisplaysStayAnchoredToTheRightEdge) {
    for (int w : {kWidth, 1400, 900}) {
        chart->resize(w, kHeight);
        QCoreApplication::processEvents();
        // The displays form a column 194 pixels wide at the right edge, 55 pixels per channel. In
        // a chart 1194 wide, channel 3 starts at x 1000 and y 165.
        for (int k = 0; k < ScopeChart::kChannels; ++k)
            EXPECT_EQ(chart->display(k)->geometry(), QRect(w - 194, 55 * k, 194, 55)) << w << " " << k;
    }
}

// Trace and display colours are listed apart because they can differ: CH4 draws its trace in (255,
// 0, 128) but its digits in (255, 0, 255).
struct ChannelLook {
    const char* title;
    QRgb trace;
    QRgb display;
};

TEST_F(ScopeChartTest, ChannelTitlesAndColours) {
    const ChannelLook table[] = {
        {"CH1", qRgb(255, 0, 0), qRgb(255, 0, 0)},     {"CH2", qRgb(255, 255, 255), qRgb(255, 255, 255)},
        {"CH3", qRgb(255, 255, 0), qRgb(255, 255, 0)}, {"CH4", qRgb(255, 0, 128), qRgb(255, 0, 255)},
        {"CH5", qRgb(0, 255, 255), qRgb(0, 255, 255)}, {"CH6", qRgb(255, 128, 0), qRgb(255, 128, 0)},
        {"CH7", qRgb(0, 255, 0), qRgb(0, 255, 0)},     {"CH8", qRgb(128, 128, 0), qRgb(128, 128, 0)},
        {"CH9", qRgb(0, 128, 255), qRgb(0, 128, 255)}, {"CH10", qRgb(128, 0, 255), qRgb(128, 0, 255)},
    };
    ASSERT_EQ(chart->plottableCount(), ScopeChart::kChannels);
    for (int k = 0; k < ScopeChart::kChannels; ++k) {
        // Plottables are in channel order, which also settles which trace is drawn over which.
        EXPECT_EQ(chart->plottable(k), chart->series(k));
        EXPECT_EQ(chart->series(k)->name(), table[k].title);
        EXPECT_EQ(chart->series(k)->pen().color().rgb(), table[k].trace);
        EXPECT_EQ(chart->display(k)->segmentColor().rgb(), table[k].display);
    }
}

TEST_F(ScopeChartTest, NarrowMarginWidensThePlot) {
    // The plot's rectangle is laid out during the refresh and grab, so it is read only after a
    // shot, here and after the margin changes.
    shot();
    // right() is the last column inside the plot, hence the extra 1 taken off the width.
    EXPECT_EQ(chart->axisRect()->rect().right(), kWidth - 1 - ScopeChart::kDisplayColumnMargin);
    chart->setRightMargin(ScopeChart::kNarrowMargin);
    shot();
    EXPECT_EQ(chart->axisRect()->rect().right(), kWidth - 1 - ScopeChart::kNarrowMargin);
    EXPECT_EQ(chart->rightMargin(), ScopeChart::kNarrowMargin);
}

TEST_F(ScopeChartTest, GridCanBeHidden) {
    const QRgb green = qRgb(0, 128, 0);
    EXPECT_GT(countInPlot(shot(), green), 100);
    chart->setGridVisible(false);
    EXPECT_EQ(countInPlot(shot(), green), 0);
    EXPECT_FALSE(chart->gridVisible());
}

TEST_F(ScopeChartTest, EmptyTitleLineKeepsItsRowAndSubtitleCollapses) {
    shot();
    EXPECT_TRUE(chart->titleText().isEmpty());
    // An empty title still takes up a line's height, so the plot need not jump when a title is set
    // later.
    const int lineHeight = chart->titleElement()->outerRect().height();
    EXPECT_GT(lineHeight, 5);
    const int top = chart->axisRect()->rect().top();
    EXPECT_GE(top, chart->titleElement()->outerRect().bottom());

    chart->setSubtitleText(QStringLiteral("Y1：-2.00"));
    shot();
    // A line of text may be a pixel taller than an empty line (font fallback for the full-width colon).
    EXPECT_NEAR(chart->axisRect()->rect().top(), top + lineHeight, 2);
    // An empty subtitle gives its row back, so the plot's top returns to exactly where it was.
    chart->setSubtitleText(QString());
    shot();
    EXPECT_EQ(chart->axisRect()->rect().top(), top);
    chart->setTitleText(QStringLiteral("X1：30.00"));
    shot();
    EXPECT_NEAR(chart->axisRect()->rect().top(), top, 2);
}

} // namespace

namespace {

TEST_F(ScopeChartTest, SpikeOnAnInvertedLeftAxisIsDrawnFullHeight) {
    // The spike sits left of the middle, so the column 200 pixels to its right, checked at the
    // end, is still inside the plot.
    constexpr std::size_t kPoints = 1000000, kAt = 400000;
    for (std::size_t i = 0; i < kPoints; ++i)
        chart->appendPoint(0, i == kAt ? 100.f : 0.f, std::int32_t(i + 1));
    chart->setLeftInverted(true);
    const QImage img = shot();
    const int x = int(chart->xAxis->coordToPixel(double(kAt)));
    const int yBase = int(chart->yAxis->coordToPixel(0));
    const int yTip = int(chart->yAxis->coordToPixel(100));
    ASSERT_GT(yTip, yBase) << "high values belong at the bottom";
    const QRgb red = qRgb(255, 0, 0);
    EXPECT_GT(countIn(img, red, x - 1, x + 1, yTip - 1, yTip + 1), 0) << "tip missing";
    EXPECT_GT(countIn(img, red, x - 1, x + 1, (yBase + yTip) / 2 - 1, (yBase + yTip) / 2 + 1), 0);
    // The check starts 3 rows past the base line, so the line's own pixels don't count.
    EXPECT_EQ(countIn(img, red, x + 200, x + 200, yBase + 3, yTip), 0);
}

TEST_F(ScopeChartTest, ZoomedOutTracesCoverEachOtherInChannelOrder) {
    // Channels 0, 2 and 3 draw the same flat line; 1 is hidden. The last drawn (3) must be on top,
    // and the hidden one must neither show nor stop the traces after it.
    for (int k : {1, 2, 3})
        chart->setTraceActive(k, k != 1);
    // The samples alternate between -1 and 1 with many points per column, so each trace fills the
    // same block of pixels. Whatever is drawn last must hide the others completely.
    for (std::size_t i = 0; i < 200000; ++i)
        for (int k = 0; k < 4; ++k)
            chart->appendPoint(k, i % 2 ? 1.f : -1.f, std::int32_t(i + 1));
    const QImage img = shot();
    const QRgb top = ScopeChart::traceColor(3).rgb();
    EXPECT_GT(countInPlot(img, top), 1000);
    for (int k : {0, 1, 2})
        EXPECT_EQ(countInPlot(img, ScopeChart::traceColor(k).rgb()), 0) << "channel " << k;
}

TEST_F(ScopeChartTest, ZoomedOutRepaintLeavesNothingOfTheLastFrame) {
    constexpr std::size_t kPoints = 300000, kAt = 150000;
    for (std::size_t i = 0; i < kPoints; ++i)
        chart->appendPoint(0, i == kAt ? 50.f : 0.f, std::int32_t(i + 1));
    const QRgb red = qRgb(255, 0, 0);
    const QImage before = shot();
    const int x = int(chart->xAxis->coordToPixel(double(kAt)));
    const int yBase = int(chart->yAxis->coordToPixel(0));
    const int yTop = int(chart->yAxis->coordToPixel(50));
    // Confirms that the spike filled these rows in the first frame; otherwise finding them dark
    // later would say nothing.
    ASSERT_GT(countIn(before, red, x, x, yTop + 3, yBase - 3), 0);
    // Next frame, same ranges: the spike's column is flat, and steps a few columns either side
    // make the neighbourhood span the spike's rows again.
    chart->setLeftAutomatic(false);
    chart->trace(0).clear();
    for (std::size_t i = 0; i < kPoints; ++i)
        chart->appendPoint(0, i + 1000 < kAt || i > kAt + 1000 ? 50.f : 0.f, std::int32_t(i + 1));
    const QImage img = shot();
    EXPECT_EQ(countIn(img, red, x - 1, x + 1, yTop + 3, yBase - 3), 0) << "last frame's spike still shows";
    EXPECT_GT(countIn(img, red, x - 1, x + 1, yBase - 1, yBase + 1), 0);
}

TEST_F(ScopeChartTest, NonFiniteStretchLeavesItsColumnsDark) {
    for (std::size_t i = 0; i < 400000; ++i) {
        const bool gap = i >= 100000 && i < 200000;
        chart->appendPoint(0, gap ? std::nanf("") : float(i % 7), std::int32_t(i + 1));
    }
    const QImage img = shot();
    const QRect r = chart->axisRect()->rect();
    // The NaN stretch covers 100000 to 199999. Measuring from 110000 to 190000 stays clear of the
    // columns at its edges, which may also hold finite samples.
    const int x0 = int(chart->xAxis->coordToPixel(110000)), x1 = int(chart->xAxis->coordToPixel(190000));
    const QRgb red = qRgb(255, 0, 0);
    EXPECT_EQ(countIn(img, red, x0, x1, r.top(), r.bottom()), 0);
    EXPECT_GT(countIn(img, red, r.left(), x0 - 10, r.top(), r.bottom()), 100);
    EXPECT_GT(countIn(img, red, x1 + 10, r.right(), r.top(), r.bottom()), 100);
}

struct TickCase {
    const char* name;
    std::size_t points; ///< before the ticks; 33 more per tick
    double bottomSpan;  ///< manual bottom window [0, span]
    bool overlay;       ///< a line on a buffered layer on top, as the cross-hair is
    bool inWindow;      ///< the chart inside a window, away from its corner, as in the main window
};

class ScopeChartTicks : public ScopeChartTest, public ::testing::WithParamInterface<TickCase> {
protected:
    /// What the window shows now, without painting anything again.
    QImage onScreen() {
        QCoreApplication::processEvents();
        QWidget* w = chart->window();
        return w->screen()->grabWindow(w->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    }
    // A QWidget deletes its children, so the chart has to leave the window before window.reset().
    // Otherwise the base fixture's unique_ptr would delete it a second time.
    void TearDown() override {
        if (window)
            chart->setParent(nullptr); // the fixture owns it
        window.reset();
    }
    std::unique_ptr<QWidget> window;
};

// Ticks that find only new points repaint the plot area alone; what the window then shows must be
// what a repaint of everything shows.
TEST_P(ScopeChartTicks, PlotAreaTicksLeaveTheWholeRepaintsPicture) {
    const TickCase c = GetParam();
    if (c.inWindow) {
        window = std::make_unique<QWidget>();
        window->resize(kWidth + 60, kHeight + 50);
        chart->setParent(window.get());
        chart->move(37, 23);
        // setParent() hides a widget, so the chart has to be shown again in its new window.
        chart->show();
        window->show();
        QCoreApplication::processEvents();
    }
    for (int k = 0; k < ScopeChart::kChannels; ++k)
        chart->setTraceActive(k, true);
    auto value = [](int k, std::size_t i) { return float(std::sin(double(i) * 0.01) * 40 + double(i % 7) + k * 20); };
    std::size_t n = 0;
    for (; n < c.points; ++n)
        for (int k = 0; k < ScopeChart::kChannels; ++k)
            chart->appendPoint(k, value(k, n), std::int32_t(n + 1));
    // Fixed ranges on both axes are what lets a tick repaint the plot area alone: a moving range
    // would change the axis labels too. The window also leaves room on the right for the points
    // the ticks add.
    chart->setBottomAutomatic(false);
    chart->setBottomRange(0, c.bottomSpan);
    chart->setLeftAutomatic(false);
    chart->setLeftRange(-60, 260);
    if (c.overlay) {
        // The layer goes above the topmost existing one, and lmBuffered gives it a paint buffer of
        // its own, so the line has to be laid over the traces again when only those change.
        chart->addLayer(QStringLiteral("tools"), chart->layer(chart->layerCount() - 1), QCustomPlot::limAbove);
        chart->layer(QStringLiteral("tools"))->setMode(QCPLayer::lmBuffered);
        auto* line = new QCPItemStraightLine(chart.get());
        line->setLayer(QStringLiteral("tools"));
        line->setPen(QPen(QColor(100, 100, 100), 0));
        line->point1->setCoords(c.bottomSpan / 3, 0);
        line->point2->setCoords(c.bottomSpan / 3, 1);
    }
    chart->refreshIfDirty();
    QSignalSpy ticks(chart.get(), &ScopeChart::refreshed);
    for (int tick = 0; tick < 5; ++tick) {
        for (int j = 0; j < 33; ++j, ++n)
            for (int k = 0; k < ScopeChart::kChannels; ++k)
                chart->appendPoint(k, value(k, n) + (tick == 3 ? 50.f : 0.f), std::int32_t(n + 1));
        chart->refreshIfDirty();
    }
    ASSERT_EQ(ticks.size(), 5);
    for (const QList<QVariant>& t : ticks)
        EXPECT_FALSE(t.at(0).toBool()) << "a tick with only new points repainted everything";
    // The screen is read before markDirty() forces a whole repaint; after that the picture the
    // ticks built up would be gone.
    const QImage ticked = onScreen();
    chart->markDirty();
    chart->refreshIfDirty();
    const QImage whole = onScreen();
    ASSERT_EQ(ticked.size(), whole.size());
    int differing = 0;
    for (int y = 0; y < whole.height(); ++y)
        for (int x = 0; x < whole.width(); ++x)
            differing += ticked.pixel(x, y) != whole.pixel(x, y);
    EXPECT_EQ(differing, 0);
    // The new points are on the screen, in the plot area.
    const QImage own = whole.copy(QRect(chart->mapTo(chart->window(), QPoint()), chart->size()));
    EXPECT_GT(countInPlot(own, ScopeChart::traceColor(9).rgb()), 0);
    // On the screen the strokes went straight into the window's pixels; a picture of the widget takes
    // the blended path: the two agree.
    EXPECT_EQ(chart->grab().toImage().convertToFormat(QImage::Format_RGB32), own);
}

// The cases with 400 points draw individual points; those with 300000 put more than 300 of them in
// a filled pixel column and are drawn as column strokes. Both run with and without the overlay,
// and the strokes also inside a window.
INSTANTIATE_TEST_SUITE_P(Table, ScopeChartTicks,
                         ::testing::Values(TickCase{"pointsDrawn", 400, 1000, false, false},
                                           TickCase{"columnStrokes", 300000, 400000, false, false},
                                           TickCase{"pointsUnderOverlay", 400, 1000, true, false},
                                           TickCase{"strokesUnderOverlay", 300000, 400000, true, false},
                                           TickCase{"strokesInAWindow", 300000, 400000, false, true},
                                           TickCase{"strokesUnderOverlayInAWindow", 300000, 400000, true, true}),
                         [](const ::testing::TestParamInfo<TickCase>& p) { return p.param.name; });

TEST_F(ScopeChartTest, TicksLeaveTheDigitDisplaysAloneUnlessTheirDigitsChange) {
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            // Counts paint events and returns false, so the display still receives them and paints
            // as usual.
            paints += e->type() == QEvent::Paint;
            return false;
        }
    } counter;
    for (int k = 0; k < ScopeChart::kChannels; ++k)
        chart->display(k)->installEventFilter(&counter);
    chart->display(0)->setValue(1.25);
    chart->refreshIfDirty();
    QCoreApplication::processEvents();
    // The first value and its paint are dealt with above, so the count starts from a settled
    // display.
    counter.paints = 0;
    for (int i = 0; i < 50; ++i)
        chart->appendPoint(0, float(i), i + 1);
    chart->markDirty();                  // a repaint of the whole chart
    // Both values read 1.250 with three decimals, so the display has nothing new to show even
    // though its value changed.
    chart->display(0)->setValue(1.2504); // shows "  1.250" as before
    chart->refreshIfDirty();
    QCoreApplication::processEvents();
    EXPECT_EQ(counter.paints, 0);
    chart->display(0)->setValue(1.5);
    chart->refreshIfDirty();
    QCoreApplication::processEvents();
    // The changed digits cost a single paint of that one display; the other channels' displays add
    // none to the shared counter.
    EXPECT_EQ(counter.paints, 1);
}

// A tick that repaints the chart puts the displays' changed digits on the screen in the same pass (and
// flush): they are painted before refreshIfDirty() returns, and nothing is left for a second pass.
TEST_F(ScopeChartTest, ATickPaintsTheChangedDisplaysWithTheChart) {
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            paints += e->type() == QEvent::Paint;
            return false;
        }
    } display, plot;
    chart->display(3)->installEventFilter(&display);
    chart->installEventFilter(&plot);
    chart->display(3)->setValue(1.25);
    chart->refreshIfDirty();
    QCoreApplication::processEvents();
    // The first round repaints the whole chart after markDirty(), the second only what the new
    // points require. Displays must be painted along with the chart in both.
    for (const bool whole : {true, false}) {
        display.paints = plot.paints = 0;
        for (int i = 0; i < 50; ++i)
            chart->appendPoint(0, float(i % 7), i + 1);
        if (whole)
            chart->markDirty();
        // Each round sets a value different from the last one, so the digits do change and a paint
        // is due.
        chart->display(3)->setValue(whole ? 2.5 : 3.75);
        chart->refreshIfDirty();
        // Checked before events are processed, so a paint that was merely posted for later would
        // leave the count at 0.
        EXPECT_EQ(display.paints, 1) << "whole " << whole;
        EXPECT_EQ(plot.paints, 1) << "whole " << whole;
        QCoreApplication::processEvents();
        // The counts must not move once the posted events have run, or the tick would have caused
        // a second pass.
        EXPECT_EQ(display.paints, 1) << "whole " << whole;
        EXPECT_EQ(plot.paints, 1) << "whole " << whole;
    }
}

} // namespace
