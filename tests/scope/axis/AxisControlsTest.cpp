/*
 * Drives a HorizontalAxisControl through its menu actions, click handlers and stored settings, and
 * reads the result from its window model and from a ScopeChart. Update_Horizontal_Window(n) moves
 * the model only; pushToChart then hands a changed window to the chart, and syncFromChart takes
 * the chart's range back into the model. Choosing the automatic mode and clearStep() skip that
 * order and reach the chart at once. Where a chart is used it is declared before the control, so
 * it is destroyed after it.
 */
#include "HorizontalAxisControl.h"
#include "ScopeChart.h"

#include <QAction>
#include <QMenu>
#include <gtest/gtest.h>

#include <vector>

namespace {

using tl::HorizontalAxisControl;
using tl::ScopeChart;

// Keeps the order of the items, so comparing the result with a one-element vector proves both
// which item is checked and that no other is.
std::vector<QAction*> checkedOf(const std::vector<QAction*>& items) {
    std::vector<QAction*> out;
    for (QAction* a : items)
        if (a->isChecked())
            out.push_back(a);
    return out;
}

std::vector<QAction*> modeItems(const HorizontalAxisControl& c) {
    return {c.Auto_Dot_Dis_Item(), c.Fixed_Dot_Dis_Item(), c.Fixed_Dot_Dis_Item2()};
}

std::vector<QAction*> dotsItems(const HorizontalAxisControl& c) {
    std::vector<QAction*> out;
    for (int k = 0; k < 6; ++k)
        out.push_back(c.dotsItem(k));
    return out;
}

TEST(HorizontalAxisControl, MenuLayoutAndInitialChecks) {
    HorizontalAxisControl c;
    QMenu* menu = c.menu();
    EXPECT_EQ(menu->title(), QStringLiteral("横轴显示模式"));
    const QList<QAction*> items = menu->actions();
    // An ASSERT, since the indexing below needs all five entries; the same goes for the submenu at
    // index 2, which is dereferenced further down.
    ASSERT_EQ(items.size(), 5);
    EXPECT_EQ(items[0], c.Auto_Dot_Dis_Item());
    EXPECT_TRUE(items[1]->isSeparator());
    ASSERT_NE(items[2]->menu(), nullptr);
    EXPECT_EQ(items[2]->text(), QStringLiteral("设定每页点数"));
    EXPECT_EQ(items[3], c.Fixed_Dot_Dis_Item());
    EXPECT_EQ(items[4], c.Fixed_Dot_Dis_Item2());

    EXPECT_EQ(c.Auto_Dot_Dis_Item()->text(), QStringLiteral("自动点距(缩进)"));
    EXPECT_EQ(c.Fixed_Dot_Dis_Item()->text(), QStringLiteral("固定点距(平移)"));
    EXPECT_EQ(c.Fixed_Dot_Dis_Item2()->text(), QStringLiteral("固定点距(刷新)"));
    EXPECT_EQ(c.Fixed_Dot_Dis_Item2()->objectName(), QStringLiteral("Fixed_Dot_Dis_Item2"));

    const QList<QAction*> pages = items[2]->menu()->actions();
    const QStringList captions = {"50点", "100点", "150点", "200点", "500点", "1000点"};
    const QStringList names = {"Dots_50_Item",  "Dots_100_Item", "Dots_150_Item",
                               "Dots_200_Item", "Dots_500_Item", "Dots_1000_Item"};
    ASSERT_EQ(pages.size(), 6);
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(pages[k], c.dotsItem(k));
        EXPECT_EQ(pages[k]->text(), captions[k]);
        EXPECT_EQ(pages[k]->objectName(), names[k]);
    }

    // A new control starts in the automatic mode with 100 points per page, which is item 1 of the
    // six.
    EXPECT_EQ(checkedOf(modeItems(c)), std::vector<QAction*>{c.Auto_Dot_Dis_Item()});
    EXPECT_EQ(checkedOf(dotsItems(c)), std::vector<QAction*>{c.dotsItem(1)});
    EXPECT_EQ(c.window().pointsPerPage(), 100);
    EXPECT_TRUE(c.Auto_Dot_Dis_Item()->shortcut().isEmpty());
}

TEST(HorizontalAxisControl, ChecksStayExclusiveWhenItemsAreTriggered) {
    HorizontalAxisControl c;
    for (QAction* item : modeItems(c)) {
        item->trigger();
        item->trigger(); // a second click on the checked item keeps it checked
        EXPECT_EQ(checkedOf(modeItems(c)), std::vector<QAction*>{item});
    }
    const int counts[] = {50, 100, 150, 200, 500, 1000};
    // Runs from 1000 points down to 50, so the first click already has to uncheck the initial 100,
    // and that item is later checked again by its own click.
    for (int k = 5; k >= 0; --k) {
        c.dotsItem(k)->trigger();
        EXPECT_EQ(checkedOf(dotsItems(c)), std::vector<QAction*>{c.dotsItem(k)});
        EXPECT_EQ(c.window().pointsPerPage(), counts[k]);
    }
}

TEST(HorizontalAxisControl, StoredModeRoundTrip) {
    // Pairs of stored value and mode expected back: numbers outside 0 to 2, such as 7 and -3, end
    // up as mode 0.
    const std::vector<std::pair<int, int>> table = {{0, 0}, {1, 1}, {2, 2}, {7, 0}, {-3, 0}};
    for (const auto& [stored, expected] : table) {
        HorizontalAxisControl c;
        c.Fixed_Dot_Dis_Item2Click(); // start from a mode the stored value must replace
        c.applyStoredMode(stored);
        EXPECT_EQ(c.storedMode(), expected) << stored;
        EXPECT_EQ(static_cast<int>(c.window().mode()), expected) << stored;
        EXPECT_EQ(checkedOf(modeItems(c)).size(), 1u) << stored;
    }
}

TEST(HorizontalAxisControl, StoredPointsPerPageRoundTrip) {
    // Page sizes that the menu does not offer, here 300 and 0, end up as 100.
    const std::vector<std::pair<int, int>> table = {{50, 50},   {100, 100},   {150, 150}, {200, 200},
                                                    {500, 500}, {1000, 1000}, {300, 100}, {0, 100}};
    for (const auto& [stored, expected] : table) {
        HorizontalAxisControl c;
        c.applyStoredPointsPerPage(stored);
        EXPECT_EQ(c.storedPointsPerPage(), expected) << stored;
        EXPECT_EQ(c.window().pointsPerPage(), expected) << stored;
    }
}

TEST(HorizontalAxisControl, AutomaticAfterFixedIsAutomaticAtOnce) {
    ScopeChart chart;
    HorizontalAxisControl c(&chart);
    c.Fixed_Dot_Dis_ItemClick();
    EXPECT_TRUE(chart.bottomAutomatic()) << "a fixed mode waits for the next frame";
    // 50 samples do not fill the page of 100 points, so the window runs from 0 to 50.
    c.Update_Horizontal_Window(50);
    c.pushToChart(chart);
    EXPECT_FALSE(chart.bottomAutomatic());
    EXPECT_DOUBLE_EQ(chart.xAxis->range().lower, 0.0);
    EXPECT_DOUBLE_EQ(chart.xAxis->range().upper, 50.0);

    // No pushToChart follows: the click alone has to switch both the chart and the control's own
    // window.
    c.Auto_Dot_Dis_Item()->trigger();
    EXPECT_TRUE(chart.bottomAutomatic());
    EXPECT_TRUE(c.bottom().automatic);
}

TEST(HorizontalAxisControl, ClearStepInFixedModeSetsZeroWindowAtOnce) {
    ScopeChart chart;
    HorizontalAxisControl c(&chart);
    c.Fixed_Dot_Dis_Item2Click();
    // The first update opens the page at 1, and it ends 100 points on, at 101. The other 29 stay
    // inside it and leave it as it is.
    for (int n = 1; n <= 30; ++n)
        c.Update_Horizontal_Window(n);
    c.pushToChart(chart);
    EXPECT_DOUBLE_EQ(chart.xAxis->range().upper, 101.0);
    c.clearStep();
    EXPECT_EQ(c.bottom(), (tl::AxisWindow{false, 0, 0}));
    EXPECT_FALSE(chart.bottomAutomatic());
    EXPECT_DOUBLE_EQ(chart.xAxis->range().lower, 0.0);
    EXPECT_DOUBLE_EQ(chart.xAxis->range().upper, 1.0) << "an empty window is shown one sample wide";
    EXPECT_TRUE(c.window().refreshPageOpen());
    // The cleared window ends at 0, so sample 1 is already past it and closes the page. Sample 2
    // then opens the next one, from 2 to 102.
    c.Update_Horizontal_Window(1);
    EXPECT_FALSE(c.window().refreshPageOpen());
    c.Update_Horizontal_Window(2);
    c.pushToChart(chart);
    EXPECT_DOUBLE_EQ(chart.xAxis->range().lower, 2.0);
    EXPECT_DOUBLE_EQ(chart.xAxis->range().upper, 102.0);
}

TEST(HorizontalAxisControl, PushesOnlyChangedWindowsAndSyncsZoom) {
    ScopeChart chart;
    HorizontalAxisControl c(&chart);
    c.Fixed_Dot_Dis_Item2Click();
    c.Update_Horizontal_Window(1);
    c.pushToChart(chart);
    EXPECT_DOUBLE_EQ(chart.xAxis->range().lower, 1.0);

    // Set on the chart directly, so the control still holds its page from 1 to 101. The next push
    // finds that window unchanged and must not overwrite the zoom.
    chart.setBottomRange(20, 40); // a zoom inside the open page
    c.Update_Horizontal_Window(2);
    c.pushToChart(chart); // model unchanged: the zoom stays
    EXPECT_DOUBLE_EQ(chart.xAxis->range().lower, 20.0);
    EXPECT_DOUBLE_EQ(chart.xAxis->range().upper, 40.0);

    // From here the control works with the zoomed range: the page ends at 40 instead of 101, and
    // the update after that opens a full page again, 41 to 141.
    c.syncFromChart(chart);
    EXPECT_EQ(c.bottom(), (tl::AxisWindow{false, 20, 40}));
    c.Update_Horizontal_Window(40); // the zoomed maximum ends the page
    EXPECT_FALSE(c.window().refreshPageOpen());
    c.Update_Horizontal_Window(41);
    c.pushToChart(chart);
    EXPECT_DOUBLE_EQ(chart.xAxis->range().lower, 41.0);
    EXPECT_DOUBLE_EQ(chart.xAxis->range().upper, 141.0);
}

} // namespace
