// Zooming the real chart by percent, with the mouse, and undoing both through one history.
#include "ModelChart.h"
#include "ScopeChart.h"

#include <QCoreApplication>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <memory>

namespace {

using tl::ScopeChart;

// Gives each test a shown chart with 101 points on its first trace and its ranges already
// refreshed. The helpers send mouse and wheel events to the chart widget, so zooming runs through
// its own event handlers.
class ChartZoomTest : public ::testing::Test {
protected:
    void SetUp() override {
        chart = std::make_unique<tl::test::ModelChart>();
        chart->resize(1194, 551);
        chart->show();
        // Lets the pending show and resize events run, so that the axis rectangle used for mouse
        // positions has its final size.
        QCoreApplication::processEvents();
        for (int i = 0; i < 101; ++i)
            chart->appendPoint(0, float(i % 50), i + 1);
        chart->refreshIfDirty();
    }
    // Returned by value, so a saved range stays as it was while the chart goes on zooming.
    QCPRange x() const { return chart->xAxis->range(); }
    QCPRange y() const { return chart->yAxis->range(); }

    // The direction matters: a drag towards the lower right zooms into the rectangle, one towards
    // the upper left drops the zoom and its history.
    void dragZoom(QPoint from, QPoint to) {
        QTest::mousePress(chart.get(), Qt::LeftButton, {}, from);
        QTest::mouseMove(chart.get(), to);
        QTest::mouseRelease(chart.get(), Qt::LeftButton, {}, to);
    }
    // Qt reports wheel turns in eighths of a degree, so a delta of 120 is one 15-degree notch.
    void wheel(QPoint at, int delta) {
        QWheelEvent e(QPointF(at), chart->mapToGlobal(QPointF(at)), QPoint(), QPoint(0, delta), Qt::NoButton, {},
                      Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(chart.get(), &e);
    }
    // The move events are built by hand so that they report the right button as held. The drag
    // passes through the midpoint, which gives two moves for one gesture.
    void rightDrag(QPoint from, QPoint to) {
        QTest::mousePress(chart.get(), Qt::RightButton, {}, from);
        for (QPoint p : {from + (to - from) / 2, to}) {
            QMouseEvent move(QEvent::MouseMove, QPointF(p), chart->mapToGlobal(QPointF(p)), Qt::NoButton,
                             Qt::RightButton, {});
            QCoreApplication::sendEvent(chart.get(), &move);
        }
        QTest::mouseRelease(chart.get(), Qt::RightButton, {}, to);
    }

    std::unique_ptr<tl::test::ModelChart> chart;
};

TEST_F(ChartZoomTest, PercentZoomNarrowsOrWidensEveryAxisAboutItsCentre) {
    struct Case {
        double percent;
        double spanFactor;
    };
    // Both rows fit 1 - 2 * (percent - 100) / 100: 114 gives 0.72 and 80 gives 1.4.
    for (const Case c : {Case{114, 0.72}, Case{80, 1.4}}) {
        const tl::ZoomState before = chart->zoomState();
        chart->zoomByPercent(c.percent);
        const tl::ZoomState after = chart->zoomState();
        for (std::size_t i = 0; i < 4; ++i) {
            const double span = before.axes[i].upper - before.axes[i].lower;
            const double centre = (before.axes[i].upper + before.axes[i].lower) / 2;
            // The tolerance grows with the span, because the axes may cover very different
            // magnitudes.
            EXPECT_NEAR(after.axes[i].upper - after.axes[i].lower, span * c.spanFactor, 1e-9 * span) << i;
            EXPECT_NEAR((after.axes[i].upper + after.axes[i].lower) / 2, centre, 1e-9 * span) << i;
        }
        EXPECT_TRUE(chart->zoomed());
        // Undoing brings back the exact starting state, so the second row begins from the same
        // ranges as the first.
        ASSERT_TRUE(chart->undoZoom());
        EXPECT_EQ(chart->zoomState(), before) << c.percent;
    }
}

TEST_F(ChartZoomTest, KeyZoomHoldsAgainstNewDataAndUndoLetsAutomaticRangesBack) {
    chart->zoomByPercent(114);
    const QCPRange zoomedX = x();
    // The value 500 is far above the earlier ones, which stay below 50, so the vertical check at
    // the end can only pass if the axis follows the new point.
    chart->appendPoint(0, 500.f, 102);
    chart->refreshIfDirty();
    EXPECT_EQ(x(), zoomedX) << "a zoomed chart does not follow new points";
    ASSERT_TRUE(chart->undoZoom());
    EXPECT_FALSE(chart->zoomed());
    chart->refreshIfDirty();
    // This is the 102nd point, and it lies at 101 because the bottom axis counts from 0.
    EXPECT_DOUBLE_EQ(x().upper, 101.0) << "automatic bottom again: spans the new point";
    EXPECT_GT(y().upper, 500.0);
    EXPECT_FALSE(chart->undoZoom()) << "nothing left to undo";
}

TEST_F(ChartZoomTest, UndoStepsBackThroughMouseAndKeyZoomsInOrder) {
    const QRect r = chart->axisRect()->rect();
    const tl::ZoomState start = chart->zoomState();
    dragZoom(r.center() - QPoint(200, 100), r.center() + QPoint(200, 100));
    ASSERT_TRUE(chart->zoomed());
    const tl::ZoomState afterRect = chart->zoomState();
    chart->zoomByPercent(80);
    const tl::ZoomState afterKey = chart->zoomState();
    wheel(r.center(), 120);
    const tl::ZoomState afterWheel = chart->zoomState();
    EXPECT_NE(afterWheel, afterKey);
    rightDrag(r.center(), r.center() + QPoint(80, 30));
    EXPECT_NE(chart->zoomState(), afterWheel);
    // The right drag sends two move events but must count as a single step.
    EXPECT_EQ(chart->zoomSteps(), 4u) << "one step per rectangle, key, wheel notch and drag";

    // Each undo restores the state from before a step, so the first one undoes the drag and yields
    // afterWheel, and the fourth yields the unzoomed start.
    for (const tl::ZoomState& expected : {afterWheel, afterKey, afterRect, start}) {
        ASSERT_TRUE(chart->undoZoom());
        EXPECT_EQ(chart->zoomState(), expected);
    }
    EXPECT_FALSE(chart->zoomed());
}

TEST_F(ChartZoomTest, DraggingToTheUpperLeftAndAutomaticModesForgetTheHistory) {
    chart->zoomByPercent(114);
    chart->zoomByPercent(114);
    const QRect r = chart->axisRect()->rect();
    dragZoom(r.center() + QPoint(100, 50), r.center() - QPoint(100, 50));
    EXPECT_FALSE(chart->zoomed());
    EXPECT_EQ(chart->zoomSteps(), 0u);
    // A new step is needed so that switching the left axis to automatic has some history to drop.
    chart->zoomByPercent(80);
    chart->setLeftAutomatic(true);
    EXPECT_EQ(chart->zoomSteps(), 0u);
    EXPECT_FALSE(chart->undoZoom());
}

} // namespace
