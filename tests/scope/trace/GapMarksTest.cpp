// Gap marks on the main chart: a dashed line where samples were lost, following zoom and pan, read
// from the chart's pixels; a draw reads only the marks it can show.
#include "GapMarks.h"
#include "GapMarkPixels.h"
#include "ModelChart.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <memory>

namespace {

using tl::test::gapMarkPixels;

// Keeps a shown chart with channel 0 alone active. Tests build a capture by calling append() and
// markGap() in turn; since n counts the points so far, a mark set now belongs before point n.
class GapMarksTest : public ::testing::Test {
protected:
    void SetUp() override {
        chart = std::make_unique<tl::test::ModelChart>();
        chart->resize(1194, 572);
        for (int k = 1; k < tl::ScopeChart::kChannels; ++k)
            chart->setTraceActive(k, false);
        chart->show();
        QCoreApplication::processEvents();
    }
    // n carries on from one call to the next, so points on either side of a gap mark still have
    // consecutive indices.
    void append(std::size_t count) {
        for (std::size_t j = 0; j < count; ++j, ++n)
            chart->points.append(std::array{float(n % 7)}, std::int32_t(n + 1));
    }
    // The refresh comes first so that points and marks added since the last tick are taken in
    // before the chart is grabbed.
    QImage picture() {
        chart->refreshIfDirty();
        return chart->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    int plotHeight() const { return chart->axisRect()->height(); }

    std::unique_ptr<tl::test::ModelChart> chart;
    std::size_t n = 0;
};

TEST_F(GapMarksTest, AMarkIsADashedLineBetweenThePointsOnEitherSideOfTheGap) {
    append(40);
    chart->points.markGap();
    append(60);
    chart->points.markGap();
    append(100);
    // Each entry is the index of the first point after a gap: 40 points came before the first
    // mark, 40 + 60 = 100 before the second.
    ASSERT_EQ(chart->points.gaps(), (std::vector<std::size_t>{40, 100}));
    const QImage shown = picture();
    for (const std::size_t at : {std::size_t(40), std::size_t(100)}) {
        // The dashes must light between a third and two thirds of the plot's height: fewer pixels
        // would mean a missing mark, more a solid line.
        const int lit = gapMarkPixels(*chart, shown, at);
        EXPECT_GT(lit, plotHeight() / 3) << "mark before point " << at;
        EXPECT_LT(lit, plotHeight() * 2 / 3) << "a dashed line, not a solid one";
    }
    // These indices lie well inside the three runs 0..39, 40..99 and 100..199, where no line may
    // appear.
    for (const std::size_t elsewhere : {std::size_t(20), std::size_t(70), std::size_t(150)})
        EXPECT_EQ(gapMarkPixels(*chart, shown, elsewhere), 0) << elsewhere;
}

TEST_F(GapMarksTest, MarksFollowZoomAndPanAndOnlyThoseInRangeAreDrawn) {
    append(1000);
    chart->points.markGap();
    append(1000);
    chart->points.markGap();
    append(1000);
    struct Case {
        const char* name;
        double lo, hi;
        std::vector<std::size_t> shown, hidden;
    };
    const Case cases[] = {
        {"whole capture", 0, 2999, {1000, 2000}, {}},
        {"zoomed on the first", 990, 1010, {1000}, {2000}},
        {"panned to the second", 1990, 2010, {2000}, {1000}},
        {"between the marks", 1200, 1800, {}, {1000, 2000}},
    };
    // With the automatic range left on, the next refresh could replace the windows set below.
    chart->setBottomAutomatic(false);
    for (const Case& c : cases) {
        chart->setBottomRange(c.lo, c.hi);
        const QImage shown = picture();
        // Counting the drawn columns shows that a mark out of range was left out of the draw, not
        // merely painted where it can't be seen.
        EXPECT_EQ(chart->gapMarks()->drawnColumns().size(), c.shown.size()) << c.name;
        for (const std::size_t at : c.shown)
            EXPECT_GT(gapMarkPixels(*chart, shown, at), plotHeight() / 3) << c.name << " " << at;
        for (const std::size_t at : c.hidden)
            EXPECT_EQ(gapMarkPixels(*chart, shown, at), 0) << c.name << " " << at;
    }
    // the key zoom about the centre of [990, 1010] keeps the mark at 999.5 on the screen
    chart->setBottomRange(990, 1010);
    chart->zoomByPercent(50);
    EXPECT_GT(gapMarkPixels(*chart, picture(), 1000), plotHeight() / 3);
}

TEST_F(GapMarksTest, ADrawReadsAtMostOneMarkAPixelColumn) {
    for (int i = 0; i < 200000; ++i) { // every point follows a gap
        chart->points.markGap();
        append(1);
    }
    picture();
    const auto columns = std::size_t(chart->axisRect()->width());
    EXPECT_LE(chart->gapMarks()->drawnColumns().size(), columns + 1);
    // The lower bound catches thinning that goes too far: with a mark before each point, at least
    // half of the columns must still get one.
    EXPECT_GE(chart->gapMarks()->drawnColumns().size(), columns / 2);
    chart->setBottomAutomatic(false);
    chart->setBottomRange(100000, 100100); // zoomed in: every mark has a column of its own
    picture();
    // The mark before point p sits at key p - 0.5, so the window from 100000 to 100100 holds those
    // of points 100001 to 100100.
    EXPECT_EQ(chart->gapMarks()->drawnColumns().size(), 100u); // keys 100000.5 … 100099.5
}

TEST_F(GapMarksTest, AMarkAloneRepaintsThePlotAtTheNextTick) {
    append(50);
    chart->refreshIfDirty();
    // The spy starts after a refresh has taken in the 50 points, so the idle refresh that follows
    // must leave it at zero.
    QSignalSpy refreshed(chart.get(), &tl::ScopeChart::refreshed);
    chart->refreshIfDirty();
    EXPECT_EQ(refreshed.count(), 0) << "nothing changed";
    chart->points.markGap(); // the link went away: no new point yet
    chart->refreshIfDirty();
    ASSERT_EQ(refreshed.count(), 1);
    EXPECT_FALSE(refreshed.at(0).at(0).toBool()) << "the plot area only";
    chart->points.clear();
    EXPECT_TRUE(chart->points.gaps().empty());
    EXPECT_EQ(gapMarkPixels(*chart, picture(), 50), 0) << "cleared with the traces";
}

} // namespace
