// The 3D chart in the main window's frame path: one point per counted frame while shown.
#include "FormFixture.h"
#include "T_3D_Chart_Form.h"

#include <QAction>
#include <QTest>

namespace {

class ChartFeedTest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        chart = new T_3D_Chart_Form(form.get());
        form->attachWindows({.chart3D = chart});
    }
    void open() {
        form->mainMenus()->Show_3D_Chart_Item->trigger();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(chart));
    }
    tl::Point3f last() const { return chart->Series1().drawable().back(); }
    T_3D_Chart_Form* chart = nullptr; // owned by the main window
};

} // namespace

TEST_F(ChartFeedTest, OnePointPerFrameWhileShownAndTheTrajectoryGoesOnAfterReopening) {
    EXPECT_TRUE(form->mainMenus()->Show_3D_Chart_Item->isEnabled());
    feed(makeFrame({1, 2, 3})); // closed: no point
    EXPECT_EQ(chart->Series1().size(), 0u);
    open();
    EXPECT_TRUE(chart->viewShowing());
    feed(makeFrame({4, 5, 6}));
    feed(makeFrame({7})); // short frame: the missing channels keep their last values
    feed(makeFrame({8, 9, 10, 11}));
    ASSERT_EQ(chart->Series1().size(), 3u);
    const std::vector<tl::Point3f>& p = chart->Series1().drawable();
    EXPECT_EQ(p[0].x, 4);
    EXPECT_EQ(p[0].y, 5);
    EXPECT_EQ(p[0].z, 6);
    EXPECT_EQ(p[1].x, 7);
    EXPECT_EQ(p[1].y, 5);
    EXPECT_EQ(p[1].z, 6);
    EXPECT_EQ(p[2].z, 10);
    chart->close();
    feed(makeFrame({-1, -1, -1}));
    EXPECT_EQ(chart->Series1().size(), 3u);
    open();
    feed(makeFrame({12, 13, 14}));
    EXPECT_EQ(chart->Series1().size(), 4u);
    EXPECT_EQ(last().x, 12);
}

TEST_F(ChartFeedTest, AFrameBeforeAnyChannelArrivedUsesZeros) {
    open();
    feed(makeFrame({3}));
    ASSERT_EQ(chart->Series1().size(), 1u);
    EXPECT_EQ(last().x, 3);
    EXPECT_EQ(last().y, 0);
    EXPECT_EQ(last().z, 0);
}

TEST_F(ChartFeedTest, TheMainClearLeavesThePoints) {
    open();
    for (int i = 0; i < 5; ++i)
        feed(makeFrame({float(i), 1, 2}));
    form->Clear_Chart_ItemClick();
    EXPECT_EQ(chart->Series1().size(), 5u);
    EXPECT_EQ(points(1), 0u);
}

TEST_F(ChartFeedTest, TheDisplayRefreshDrawsTheNewPoints) {
    open();
    for (int i = 0; i < 50; ++i)
        feed(makeFrame({float(i), float(i * i % 17), float(i % 5)}));
    // Nothing drawn per frame: the buffer fills on the next refresh's repaint.
    EXPECT_EQ(chart->Chart1->uploadedPoints(), 0u);
    form->refreshDisplays();
    ASSERT_TRUE(QTest::qWaitFor([&] { return chart->Chart1->uploadedPoints() == 50u; }, 2000));
}
