// Channel switches, the all-channels command, digit displays, grid and clearing.
#include "FormFixture.h"

#include <QAction>
#include <QMenu>
#include <QTest>

// Drives the channel switches of a real main window through its command methods and menu actions,
// then checks the shown flags, digit displays, chart and check marks that should follow. A fresh
// window shows channels 1 to 3, so a click on CH1 hides that channel while a click on CH4 or CH5
// shows one. Channel numbers run from 1 to 10, but digit displays and model traces are indexed
// from 0.
TEST_F(FormTest, StartShowsChannelsOneToThree) {
    for (int c = 1; c <= 10; ++c) {
        EXPECT_EQ(form->channelShown(c), c <= 3) << c;
        EXPECT_EQ(form->digitDisplays()[c - 1]->powered(), c <= 3) << c;
    }
}

TEST_F(FormTest, HiddenChannelKeepsItsHistory) {
    form->CH1_DataClick();
    EXPECT_FALSE(form->channelShown(1));
    // Hiding is a display state only: the four frames fed now must still land in the trace, so the
    // history is complete when the channel comes back.
    for (int i = 0; i < 4; ++i)
        feed(makeFrame({float(i)}));
    EXPECT_EQ(points(1), 4u);
    form->CH1_DataClick();
    EXPECT_TRUE(form->channelShown(1));
    EXPECT_TRUE(form->digitDisplays()[0]->powered());
}

TEST_F(FormTest, AllChannelsCommandFollowsItsFlagNotTheChannels) {
    for (int c = 1; c <= 3; ++c)
        form->toggleChannel(c); // every channel now hidden by hand
    // The flag belongs to the command and not to the channels. Three channels hidden by hand leave
    // it clear, and switching on afterwards shows all ten, including 4 to 10 that were never shown
    // before.
    ASSERT_FALSE(form->allChannelsOff());
    form->Shutdown_All_Display(); // what F2 does while the flag is clear
    EXPECT_TRUE(form->allChannelsOff());
    form->Turn_ON__All_Display();
    for (int c = 1; c <= 10; ++c)
        EXPECT_TRUE(form->channelShown(c));
    EXPECT_FALSE(form->allChannelsOff());
}

TEST_F(FormTest, HidingDigitsNarrowsTheMarginAndKeysStillToggle) {
    form->Hide_Digital_Num_ItemClick();
    EXPECT_TRUE(form->digitsHidden());
    // The command was called directly here, with no menu action triggered, so the check mark has
    // to follow the state.
    EXPECT_TRUE(form->mainMenus()->Hide_Digital_Num_Item->isChecked());
    EXPECT_EQ(form->chart()->rightMargin(), tl::ScopeChart::kNarrowMargin);
    EXPECT_TRUE(form->digitDisplays()[0]->isHidden());
    form->CH5_DataClick();
    EXPECT_TRUE(form->channelShown(5));
    form->mainMenus()->Hide_Digital_Num_Item->trigger(); // through the menu as well
    EXPECT_FALSE(form->digitsHidden());
    EXPECT_EQ(form->chart()->rightMargin(), tl::ScopeChart::kDisplayColumnMargin);
    EXPECT_FALSE(form->digitDisplays()[0]->isHidden());
}

TEST_F(FormTest, GridItemHidesAndShowsTheGrid) {
    ASSERT_TRUE(form->chart()->gridVisible());
    form->mainMenus()->Hide_Grid_Item->trigger();
    EXPECT_FALSE(form->chart()->gridVisible());
    EXPECT_TRUE(form->mainMenus()->Hide_Grid_Item->isChecked());
    form->Hide_Grid_ItemClick();
    EXPECT_TRUE(form->chart()->gridVisible());
    EXPECT_FALSE(form->mainMenus()->Hide_Grid_Item->isChecked());
}

TEST_F(FormTest, ClearEmptiesTracesAndResetsCounters) {
    form->CH4_DataClick();
    for (int i = 0; i < 3; ++i)
        feed(makeFrame({1, 2, 3, 4}));
    form->Clear_Chart_ItemClick();
    for (int c = 1; c <= 10; ++c)
        EXPECT_EQ(points(c), 0u);
    EXPECT_EQ(form->sampleIndex(), 0);
    EXPECT_EQ(form->frameRateCount(), 0);
    EXPECT_EQ(rcvText(), QStringLiteral(" R：0"));
    EXPECT_DOUBLE_EQ(form->digitDisplays()[3]->value(), 0.0);
    EXPECT_TRUE(form->channelShown(4)) << "clearing keeps which channels are shown";
    // The sample index went back to 0, so the first frame after a clear gets label 1 again.
    feed(makeFrame({1.0f}));
    EXPECT_EQ(form->model().trace(0).label(0), 1);
}

TEST_F(FormTest, RightClickOpensTheChartMenuButARightDragDoesNot) {
    form->show();
    QWidget* chart = form->chart();
    const QPoint at(300, 200);
    QTest::mousePress(chart, Qt::RightButton, {}, at);
    QTest::mouseMove(chart, at + QPoint(40, 10));
    QTest::mouseRelease(chart, Qt::RightButton, {}, at + QPoint(40, 10));
    EXPECT_FALSE(form->mainMenus()->Chart_Menu->isVisible()) << "a right drag scrolls and opens nothing";
    // Press and release at one point, without a move between them, count as a click and open the
    // menu.
    QTest::mousePress(chart, Qt::RightButton, {}, at);
    QTest::mouseRelease(chart, Qt::RightButton, {}, at);
    EXPECT_TRUE(form->mainMenus()->Chart_Menu->isVisible());
    form->mainMenus()->Chart_Menu->hide();
}
