// The main window's measurement tools and statistics window, through menus and real mouse events.
#include "FormFixture.h"
#include "HorizontalAxisControl.h"
#include "MagnifierLens.h"
#include "MeasurementTools.h"
#include "TData_Info_Form.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>

#include <cmath>
#include <functional>
#include <optional>

namespace {

// Works the measuring bands, cross hair, magnifier and statistics window of the main window
// through commands, menu actions, shortcuts and real mouse events. The fixture shows the form,
// because mouse positions and pixel conversions need a laid-out chart, and keeps pointers to its
// chart and tools. Most tests first fix the axis windows, switch a tool on and then compare
// pixels, values and texts. Several also check that a tool leaves the chart's own zoom and scroll
// alone, or lets them through where it should.
class MeasureTest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        form->show();
        chart = form->chart();
        tools = form->measurementTools();
    }
    /// A fixed bottom and left window, as after a zoom.
    void fixAxes(double xlo, double xhi, double ylo, double yhi) {
        // Automatic ranging is switched off before the ranges are set, so that the refresh keeps
        // the given window and does not fit it to the data.
        chart->setBottomAutomatic(false);
        chart->setLeftAutomatic(false);
        chart->setBottomRange(xlo, xhi);
        chart->setLeftRange(ylo, yhi);
        chart->refreshIfDirty();
    }
    QPoint plotCentre() const { return chart->axisRect()->rect().center(); }
    /// Shifts the left window so that the row nearest to `v` maps to `v` exactly (to 1e-9); that row.
    std::optional<int> rowOf(double v) {
        chart->replot(); // the layout settles first (a subtitle line takes room)
        const int y = int(std::lround(chart->yAxis->coordToPixel(v)));
        const QCPRange r = chart->yAxis->range();
        // The value at the rounded row differs from v by less than a row. Adding that difference
        // to both ends keeps the span and so the pixel scale, and the row then maps to v.
        const double shift = v - chart->yAxis->pixelToCoord(y);
        chart->setLeftRange(r.lower + shift, r.upper + shift);
        chart->refreshIfDirty();
        // If the layout or rounding still leaves the row off by 1e-9 or more, the caller gets no
        // row and has to stop.
        if (std::abs(chart->yAxis->pixelToCoord(y) - v) < 1e-9)
            return y;
        return std::nullopt;
    }
    // The panel text starts with three characters, a blank, the axis letter and a full-width
    // colon, and the number follows.
    double readout(const QString& panel) const { return panel.mid(3).toDouble(); }

    tl::ScopeChart* chart = nullptr;
    tl::MeasurementTools* tools = nullptr;
};

TEST_F(MeasureTest, ChartMenuItemShowsTheStatisticsWindowWithoutRecomputing) {
    auto* info = new TData_Info_Form(&form->model(), form.get());
    form->attachWindows({.dataInfo = info});
    feed(makeFrame({1.0f}));
    ASSERT_FALSE(info->isVisible());
    form->mainMenus()->View_Data_Info_Item->trigger();
    EXPECT_TRUE(info->isVisible());
    // One frame has been received, yet the text still says 0 values: opening the window computes
    // nothing, and only the refresh button brings it to 1.
    EXPECT_TRUE(info->Info_Show_Box->toPlainText().startsWith(QStringLiteral("Number of values: 0\n")));
    info->Refresh_Info_ButtonClick();
    EXPECT_TRUE(info->Info_Show_Box->toPlainText().startsWith(QStringLiteral("Number of values: 1\n")));
    EXPECT_EQ(form->mainMenus()->View_Data_Info_Item->text(), QStringLiteral("数据信息查看"));
}

TEST_F(MeasureTest, ItemsFollowTheAxisSubMenusWithTheirCaptions) {
    const QList<QAction*> items = form->mainMenus()->Chart_Menu->actions();
    // The tools are found by their place after the anchor action, at anchor + 1 to anchor + 4. The
    // check that the anchor is at least 1 keeps the look at the item before it within the list.
    const qsizetype anchor = items.indexOf(form->mainMenus()->Chart_Axis_Anchor);
    ASSERT_GE(anchor, 1);
    EXPECT_TRUE(items[anchor - 1]->menu()) << "the axis sub-menus come first";
    const QStringList captions = {QStringLiteral("横轴坐标测量"), QStringLiteral("纵轴坐标测量"),
                                  QStringLiteral("十字定标"), QStringLiteral("放大镜")};
    for (int i = 0; i < captions.size(); ++i) {
        EXPECT_EQ(items[anchor + 1 + i]->text(), captions[i]);
        EXPECT_TRUE(items[anchor + 1 + i]->isCheckable());
        EXPECT_TRUE(items[anchor + 1 + i]->isEnabled());
        EXPECT_FALSE(items[anchor + 1 + i]->isChecked());
    }
}

// Bottom windows from the fixed scrolling mode with 100 points per page; the left window set by hand.
TEST_F(MeasureTest, BandEdgesAndTextsFromTheAxisRange) {
    form->horizontalAxis()->Fixed_Dot_Dis_ItemClick();
    // With 10000 samples the page ends at 10000 and its middle is 9950. The expected edges lie
    // 2000 to either side of it, at 7950 and 11950, and so outside a page of only 100 points.
    const struct {
        int samples;
        const char* title;
    } bottom[] = {
        {100, "X1：30.00    X2：70.00  --> ΔX：40.00"},
        {10000, "X1：7950.00    X2：11950.00  --> ΔX：4000.00"}, // outside the window on both sides
    };
    for (const auto& c : bottom) {
        // Clearing first lets the samples of this row count from zero, so each expected text
        // depends only on its own number of samples.
        form->Clear_Chart_ItemClick();
        for (int i = 0; i < c.samples; ++i)
            feed(makeFrame({float(i % 7)}));
        form->refreshDisplays();
        form->mainMenus()->Horizontal_Axis_Cal_Item->trigger();
        EXPECT_TRUE(form->mainMenus()->Horizontal_Axis_Cal_Item->isChecked());
        EXPECT_EQ(chart->titleText(), QString::fromUtf8(c.title)) << c.samples;
        // The second call switches the band off again. The title must become empty, and the next
        // row then starts with a new band and new edges.
        form->Horizontal_Axis_Cal_ItemClick();
        EXPECT_FALSE(form->mainMenus()->Horizontal_Axis_Cal_Item->isChecked());
        EXPECT_EQ(chart->titleText(), QString());
    }

    chart->setLeftAutomatic(false);
    // For a window from -5 to 5 the edges start at -2 and 2, 30 and 70 percent of the way up,
    // which makes a difference of 4.
    chart->setLeftRange(-5, 5);
    form->mainMenus()->Vertical_Axis_Cal_Item->trigger();
    EXPECT_TRUE(form->mainMenus()->Vertical_Axis_Cal_Item->isChecked());
    EXPECT_EQ(chart->subtitleText(), QStringLiteral("Y1：-2.00    Y2：2.00  --> ΔY：4.00"));
}

TEST_F(MeasureTest, DraggingOneEdgeRewritesTheSubtitleAndDoesNotZoom) {
    fixAxes(0, 100, -5, 5);
    form->Vertical_Axis_Cal_ItemClick();
    // A left window about -2.5 .. 2.5 that puts 1.234 exactly on a pixel row.
    chart->setLeftRange(-2.5, 2.5);
    const std::optional<int> target = rowOf(1.234);
    ASSERT_TRUE(target);
    // The ranges are copied after rowOf() has shifted the window, so the comparison below sees
    // only what the drag does.
    const QCPRange x = chart->xAxis->range(), y = chart->yAxis->range();

    // edgePixel(false, 1) is the end edge of the vertical band, which still stands at 2. The press
    // has to land on its row to take hold of it.
    const QPoint grab(plotCentre().x(), int(std::lround(tools->edgePixel(false, 1))));
    QTest::mousePress(chart, Qt::LeftButton, {}, grab);
    // The 30 pixels sideways must not matter, as this edge follows the row only. Its new value
    // 1.234 shows as 1.23, and 1.234 less -2 as 3.23.
    QTest::mouseMove(chart, QPoint(grab.x() + 30, *target));
    QTest::mouseRelease(chart, Qt::LeftButton, {}, QPoint(grab.x() + 30, *target));
    EXPECT_EQ(chart->subtitleText(), QStringLiteral("Y1：-2.00    Y2：1.23  --> ΔY：3.23"));
    EXPECT_DOUBLE_EQ(tools->verticalEdges().start, -2.0);
    EXPECT_EQ(chart->xAxis->range(), x) << "dragging an edge is no zoom rectangle";
    EXPECT_EQ(chart->yAxis->range(), y);

    // Below the start edge: the difference turns negative.
    const std::optional<int> low = chart->axisRect()->rect().bottom() - 10;
    // The end edge now lies on the target row, so the second drag has to take hold of it there.
    const QPoint again(grab.x(), *target);
    QTest::mousePress(chart, Qt::LeftButton, {}, again);
    QTest::mouseMove(chart, QPoint(again.x(), *low));
    QTest::mouseRelease(chart, Qt::LeftButton, {}, QPoint(again.x(), *low));
    EXPECT_LT(tools->verticalEdges().end, tools->verticalEdges().start);
    EXPECT_TRUE(chart->subtitleText().contains(QStringLiteral("ΔY：-")));
}

TEST_F(MeasureTest, TheBandAsAWholeDoesNotDrag) {
    fixAxes(0, 100, -5, 5);
    form->Horizontal_Axis_Cal_ItemClick();
    const tl::measure::BandEdges before = tools->horizontalEdges();
    // The value 50 lies in the middle of the band, away from both edges. The press takes hold of
    // no edge, and the drag goes on to the chart.
    const QPoint inside(int(chart->xAxis->coordToPixel(50)), plotCentre().y());
    QTest::mousePress(chart, Qt::LeftButton, {}, inside);
    QTest::mouseMove(chart, inside + QPoint(60, 40));
    QTest::mouseRelease(chart, Qt::LeftButton, {}, inside + QPoint(60, 40));
    EXPECT_EQ(tools->horizontalEdges(), before);
    EXPECT_TRUE(chart->zoomed()) << "inside the band a left drag is the chart's zoom";
}

TEST_F(MeasureTest, EdgesStayAtTheirValuesWhileTheWindowMovesOn) {
    form->horizontalAxis()->Fixed_Dot_Dis_ItemClick();
    for (int i = 0; i < 100; ++i)
        feed(makeFrame({1.0f}));
    form->refreshDisplays();
    form->Horizontal_Axis_Cal_ItemClick();
    const QString title = chart->titleText();
    // With 300 more samples the page of 100 points moves on to end at 400, far past the edges at
    // 30 and 70, which are values and not places on the screen.
    for (int i = 0; i < 300; ++i)
        feed(makeFrame({1.0f}));
    form->refreshDisplays();
    EXPECT_DOUBLE_EQ(tools->horizontalEdges().start, 30);
    EXPECT_DOUBLE_EQ(tools->horizontalEdges().end, 70);
    // The end edge is the right-hand one, so once it is left of the plot the start edge is too.
    EXPECT_LT(tools->edgePixel(true, 1), chart->axisRect()->left()) << "both edges left the window";
    EXPECT_EQ(chart->titleText(), title);
}

TEST_F(MeasureTest, ReadoutFollowsTheMouseWhilePausedAndWithTraceOneHidden) {
    fixAxes(0, 100, -5, 5);
    form->Pause_All_ItemClick();
    form->CH1_DataClick();
    ASSERT_TRUE(form->paused());
    ASSERT_FALSE(form->channelShown(1));
    const QRect plot = chart->axisRect()->rect();
    // The positions are the centre and two points just inside opposite corners, so a readout with
    // a wrong offset or scale fails in at least one of them.
    for (const QPoint at : {plot.center(), plot.topLeft() + QPoint(5, 5), plot.bottomRight() - QPoint(9, 3)}) {
        QTest::mouseMove(chart, at);
        const QString x = form->statusBar()->Current_X_data_Show->text();
        const QString y = form->statusBar()->Current_Y_data_Show->text();
        ASSERT_TRUE(x.startsWith(QStringLiteral(" X："))) << x.toStdString();
        ASSERT_TRUE(y.startsWith(QStringLiteral(" Y："))) << y.toStdString();
        // The point and the two digits after it make three characters. Two decimals also explain
        // the tolerance of 0.005 below, half of the last digit.
        EXPECT_EQ(x.size() - x.indexOf(QLatin1Char('.')), 3) << "two decimals: " << x.toStdString();
        EXPECT_NEAR(readout(x), chart->xAxis->pixelToCoord(at.x()), 0.005);
        EXPECT_NEAR(readout(y), chart->yAxis->pixelToCoord(at.y()), 0.005);
    }
}

TEST_F(MeasureTest, CrossHairLabelAppearsOnTheNextMoveAndGoesAtOnce) {
    fixAxes(0, 100, -5, 5);
    form->mainMenus()->Cross_Check_Axis_Item->trigger();
    EXPECT_TRUE(form->mainMenus()->Cross_Check_Axis_Item->isChecked());
    EXPECT_FALSE(tools->labelVisible()) << "shown from the next mouse move on";
    const QPoint at = plotCentre() + QPoint(-40, 25);
    QTest::mouseMove(chart, at);
    ASSERT_TRUE(tools->labelVisible());
    EXPECT_TRUE(tools->crossHairVisible());
    // The label hangs 8 pixels to the right of and 18 below the mouse position, and its numbers
    // are the same as those in the status bar.
    EXPECT_EQ(tools->labelTopLeft(), at + QPoint(8, 18));
    EXPECT_EQ(tools->labelText(),
              QStringLiteral("X：") + tools->readoutX() + QStringLiteral("\r\nY：") + tools->readoutY());
    EXPECT_EQ(form->statusBar()->Current_X_data_Show->text(), QStringLiteral(" X：") + tools->readoutX());
    form->Cross_Check_Axis_ItemClick();
    EXPECT_FALSE(form->mainMenus()->Cross_Check_Axis_Item->isChecked());
    // Switching off needs no further mouse move: label and lines are gone as soon as the command
    // returns.
    EXPECT_FALSE(tools->labelVisible());
    EXPECT_FALSE(tools->crossHairVisible());
}

TEST_F(MeasureTest, LensSitsAtTheCentreShowsAHandAndMovesWithoutZooming) {
    fixAxes(0, 100, -5, 5);
    form->mainMenus()->Zoom_Scope_Item->trigger();
    ASSERT_TRUE(form->mainMenus()->Zoom_Scope_Item->isChecked());
    const tl::MagnifierLens* lens = tools->lens();
    EXPECT_EQ(lens->centre().toPoint(), plotCentre());
    EXPECT_EQ(lens->rect().size(), QSizeF(50, 50));
    // The lens reaches 25 pixels to each side of its centre, so an offset of 10 is inside it and
    // shows the hand, while 200 is outside.
    QTest::mouseMove(chart, plotCentre() + QPoint(10, 10));
    EXPECT_EQ(chart->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseMove(chart, plotCentre() + QPoint(200, 10));
    EXPECT_NE(chart->cursor().shape(), Qt::PointingHandCursor);

    const QCPRange x = chart->xAxis->range();
    // The lens is taken hold of at its centre and must move by exactly the distance of the mouse.
    // The unchanged range and zoom flag show that the chart did not take the drag for a zoom
    // rectangle.
    QTest::mousePress(chart, Qt::LeftButton, {}, plotCentre());
    QTest::mouseMove(chart, plotCentre() + QPoint(-100, 50));
    QTest::mouseRelease(chart, Qt::LeftButton, {}, plotCentre() + QPoint(-100, 50));
    EXPECT_EQ(lens->centre().toPoint(), plotCentre() + QPoint(-100, 50));
    EXPECT_EQ(chart->xAxis->range(), x);
    EXPECT_FALSE(chart->zoomed());
    form->Zoom_Scope_ItemClick();
    EXPECT_FALSE(tools->magnifierActive());
    EXPECT_FALSE(form->mainMenus()->Zoom_Scope_Item->isChecked());
}

TEST_F(MeasureTest, AllToolsTogetherSurviveAClear) {
    fixAxes(0, 100, -5, 5);
    form->Horizontal_Axis_Cal_ItemClick();
    form->Vertical_Axis_Cal_ItemClick();
    form->Cross_Check_Axis_ItemClick();
    form->Zoom_Scope_ItemClick();
    QTest::mouseMove(chart, plotCentre() + QPoint(120, -60));
    // The texts are kept from before the clear. The tools hold their own state, so emptying the
    // traces may change neither the band texts nor the check marks.
    const QString title = chart->titleText(), subtitle = chart->subtitleText();
    form->Clear_Chart_ItemClick();
    EXPECT_TRUE(tools->horizontalBandActive());
    EXPECT_TRUE(tools->verticalBandActive());
    EXPECT_TRUE(tools->crossHairActive());
    EXPECT_TRUE(tools->magnifierActive());
    EXPECT_EQ(chart->titleText(), title);
    EXPECT_EQ(chart->subtitleText(), subtitle);
    for (QAction* a : {form->mainMenus()->Horizontal_Axis_Cal_Item, form->mainMenus()->Vertical_Axis_Cal_Item,
                       form->mainMenus()->Cross_Check_Axis_Item, form->mainMenus()->Zoom_Scope_Item})
        EXPECT_TRUE(a->isChecked()) << a->objectName().toStdString();
}

TEST_F(MeasureTest, RightClickWithToolsOnStillOpensTheMenuAndARightDragStillPans) {
    fixAxes(0, 100, -5, 5);
    form->Cross_Check_Axis_ItemClick();
    form->Zoom_Scope_ItemClick();
    // This point is 150 pixels from the plot centre, well clear of the lens, which is still at its
    // starting place.
    const QPoint at = plotCentre() + QPoint(150, 40);
    const QCPRange x = chart->xAxis->range();
    QTest::mousePress(chart, Qt::RightButton, {}, at);
    QTest::mouseMove(chart, at + QPoint(-50, 0));
    QTest::mouseRelease(chart, Qt::RightButton, {}, at + QPoint(-50, 0));
    EXPECT_FALSE(form->mainMenus()->Chart_Menu->isVisible());
    EXPECT_NE(chart->xAxis->range(), x) << "the right drag scrolled";
    QTest::mousePress(chart, Qt::RightButton, {}, at);
    QTest::mouseRelease(chart, Qt::RightButton, {}, at);
    EXPECT_TRUE(form->mainMenus()->Chart_Menu->isVisible());
    form->mainMenus()->Chart_Menu->hide();
}

// The lens draws the trace again from its points: a flat line 5 pixels above the lens centre
// shows about 5 * 3.3 pixels above it inside the lens, not 5 (a copy) and not blurred.
TEST_F(MeasureTest, LensEnlargesTheTraceFromItsPoints) {
    for (int i = 0; i < 200; ++i)
        feed(makeFrame({0.0f}));
    fixAxes(0, 199, -5, 5);
    const QPoint c = plotCentre();
    // The value that lies 5 pixels above the centre is known only once the axes are fixed. The
    // first trace is therefore cleared and a flat one fed with this value.
    const double above = chart->yAxis->pixelToCoord(c.y() - 5);
    form->Clear_Chart_ItemClick();
    for (int i = 0; i < 200; ++i)
        feed(makeFrame({float(above)}));
    chart->refreshIfDirty();
    form->Zoom_Scope_ItemClick();
    chart->replot();
    const QImage shot = chart->grab().toImage();
    const QColor red = tl::ScopeChart::traceColor(0);
    // The limits accept slightly blended edge pixels of a red line. The test also needs the first
    // trace to be pure red: with another colour no pixel matches, and the search below finds
    // nothing.
    auto isTrace = [&](int x, int y) {
        const QColor p = shot.pixelColor(x, y);
        return p.red() > 200 && p.green() < 80 && p.blue() < 80 && red == QColor(255, 0, 0);
    };
    // Ten pixels right of the centre is still inside the lens, whose half width is 25. The rows
    // searched leave out the first and last one of the lens.
    const int column = int(tools->lens()->centre().x()) + 10;
    std::vector<int> rows;
    const QRect lens = tools->lens()->rect().toRect();
    for (int y = lens.top() + 1; y < lens.bottom(); ++y)
        if (isTrace(column, y))
            rows.push_back(y);
    ASSERT_FALSE(rows.empty()) << "the trace shows inside the lens";
    // With a factor of 3.3 the line belongs 16.5 pixels above the lens centre, still within its
    // half height of 25. A mere copy of the picture would show it 5 pixels above and fail.
    const double expected = tools->lens()->centre().y() - 5 * tl::MagnifierLens::kFactor;
    for (int y : rows)
        EXPECT_NEAR(y, expected, 1.5);
    // Left of the lens the line must still be 5 pixels above the centre, give or take one row for
    // rounding.
    EXPECT_TRUE(isTrace(lens.left() - 10, c.y() - 6) || isTrace(lens.left() - 10, c.y() - 5) ||
                isTrace(lens.left() - 10, c.y() - 4))
        << "outside the lens the trace is where it was";
}

TEST_F(MeasureTest, AltXZCSwitchTheBandsAndTheCrossHair) {
    // The native window has to exist and be exposed first, since the keys below are sent to
    // windowHandle().
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    const struct {
        Qt::Key key;
        QAction* item;
        std::function<bool()> on;
    } cases[] = {
        {Qt::Key_X, form->mainMenus()->Horizontal_Axis_Cal_Item, [&] { return tools->horizontalBandActive(); }},
        {Qt::Key_Z, form->mainMenus()->Vertical_Axis_Cal_Item, [&] { return tools->verticalBandActive(); }},
        {Qt::Key_C, form->mainMenus()->Cross_Check_Axis_Item, [&] { return tools->crossHairActive(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item->objectName().toStdString());
        // The key goes to the window and not to a widget, so it passes through shortcut handling
        // as a real key press does. The same key pressed again must switch the tool off.
        QTest::keyClick(form->windowHandle(), c.key, Qt::AltModifier);
        EXPECT_TRUE(c.on());
        EXPECT_TRUE(c.item->isChecked());
        QTest::keyClick(form->windowHandle(), c.key, Qt::AltModifier);
        EXPECT_FALSE(c.on());
        EXPECT_FALSE(c.item->isChecked());
    }
}

} // namespace
