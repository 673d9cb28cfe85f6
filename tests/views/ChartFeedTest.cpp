// The 3D chart in the main window's frame path: one point per counted frame while shown.
#include "FormFixture.h"
#include "T_3D_Chart_Form.h"

#include "TrailLevel.h"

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
    const tl::PointTrail3D::Drawable p = chart->Series1().drawable();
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
    feed(makeFrame({9, 8, 7})); // read from the model again
    const tl::PointTrail3D::Drawable p = chart->Series1().drawable();
    ASSERT_EQ(p.size(), 6u);
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(p[i].x, float(i)) << "kept through the clear";
    EXPECT_EQ(p[4].z, 2);
    EXPECT_EQ(p[5].y, 8);
}

// The trajectory is read from the model's first three traces: a million points later the window holds
// its coarser levels only (what it draws while the view turns), not a copy of the points.
TEST_F(ChartFeedTest, AMillionPointsAreReadFromTheModelNotCopied) {
    constexpr std::size_t kSamples = 1'000'000;
    open();
    std::array<float, 10> sample{};
    for (std::size_t i = 0; i < kSamples; ++i) {
        sample[0] = float(i % 4096);        // a counter
        sample[1] = float((i * 37) % 1000); // ADC counts
        sample[2] = float(i / 1000);        // a set point that steps
        form->ingest(sample);
    }
    const tl::PointTrail3D& trail = chart->Series1();
    const tl::PointTrail3D::Drawable p = trail.drawable();
    ASSERT_EQ(p.size(), kSamples);
    for (std::size_t i : {std::size_t(0), kSamples / 7, kSamples - 1}) {
        EXPECT_EQ(p[i].x, float(i % 4096)) << i;
        EXPECT_EQ(p[i].y, float((i * 37) % 1000)) << i;
        EXPECT_EQ(p[i].z, float(i / 1000)) << i;
    }
    const std::size_t held = chart->memoryBytes();
    std::size_t levels = 0;
    for (std::size_t l = 0; l < trail.levelCount(); ++l)
        levels += trail.level(l).memoryBytes();
    EXPECT_LT(held - levels, 4096u) << "beside the levels only the runs of indices, no copy of the points";
    EXPECT_LT(held, kSamples * 4) << "the levels name their points by index, a third of a copy at most";
    form->refreshDisplays();
    ASSERT_TRUE(QTest::qWaitFor([&] { return chart->Chart1->uploadedPoints() == kSamples; }, 20000));

    form->Clear_Chart_ItemClick(); // now the window must keep the points itself
    EXPECT_GE(chart->memoryBytes(), held + kSamples * sizeof(tl::Point3f));
    EXPECT_EQ(p[kSamples - 1].x, float((kSamples - 1) % 4096));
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
