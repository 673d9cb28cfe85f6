// One channel plot on its own: runs of indices, long captures drawn by column, non-finite values.
#include "ChannelPlot.h"
#include "TracePlottable.h"
#include "TraceStore.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

class ChannelPlotTest : public ::testing::Test {
protected:
    void SetUp() override {
        plot.resize(400, 120);
        plot.setTraceColour(QColor(255, 0, 0));
    }
    /// Red pixels per column of the plot's axis rect (and its frame) after a refresh with the given window.
    std::vector<int> redColumns(double lo, double hi) {
        plot.refresh({lo, hi});
        const QImage img = plot.toPixmap().toImage().convertToFormat(QImage::Format_RGB32);
        const QRect r = plot.axisRect()->rect();
        std::vector<int> cols(std::size_t(r.width()), 0);
        for (int x = r.left(); x <= r.right(); ++x)
            for (int y = r.top() - 1; y <= r.bottom() + 1; ++y) // the range's ends map onto the frame
                cols[std::size_t(x - r.left())] += img.pixelColor(x, y) == QColor(255, 0, 0);
        return cols;
    }
    tl::ChannelPlot plot{1};
};

TEST_F(ChannelPlotTest, EachJumpOfTheIndexStartsARun) {
    for (std::int32_t x : {1, 2, 3, 10, 11, 1, 2})
        plot.append(x, float(x));
    ASSERT_EQ(plot.runs().size(), 3u);
    EXPECT_EQ(plot.runs()[0]->keyOffset(), 1);
    EXPECT_EQ(plot.runs()[0]->store().size(), 3u);
    EXPECT_EQ(plot.runs()[1]->keyOffset(), 10);
    EXPECT_EQ(plot.runs()[2]->keyOffset(), 1);
    EXPECT_EQ(plot.pointCount(), 7u);
    EXPECT_EQ(plot.valueRange(), (tl::TrackedRange{0, 11}));
    plot.clearData();
    EXPECT_TRUE(plot.runs().empty());
    EXPECT_EQ(plot.valueRange(), (tl::TrackedRange{0, 0}));
}

TEST_F(ChannelPlotTest, ARunIsDrawnAtItsOwnIndices) {
    for (std::int32_t x = 100; x < 150; ++x)
        plot.append(x, 1);
    const std::vector<int> cols = redColumns(0, 200);
    const std::size_t n = cols.size();
    int left = 0, middle = 0;
    for (std::size_t i = 0; i < n * 45 / 100; ++i)
        left += cols[i];
    for (std::size_t i = n * 55 / 100; i < n * 70 / 100; ++i)
        middle += cols[i];
    EXPECT_EQ(left, 0) << "nothing left of index 100";
    EXPECT_GT(middle, 0);
}

TEST_F(ChannelPlotTest, ALongCaptureKeepsEverySpikeWhenFarZoomedOut) {
    constexpr std::int32_t kPoints = 2'000'000;
    for (std::int32_t x = 1; x <= kPoints; ++x)
        plot.append(x, x == kPoints / 2 ? 100.0f : 0.0f);
    EXPECT_EQ(plot.runs().size(), 1u);
    const std::vector<int> cols = redColumns(0, kPoints);
    // the one spike reaches from 0 to 100: one column much taller than the rest
    const auto tallest = std::max_element(cols.begin(), cols.end());
    EXPECT_GT(*tallest, 40);
    const std::size_t at = std::size_t(tallest - cols.begin());
    EXPECT_NEAR(double(at), cols.size() / 2.0, 2.0);
}

TEST_F(ChannelPlotTest, NonFiniteValuesBreakTheLineAndLeaveTheRangeAlone) {
    constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    for (std::int32_t x = 1; x <= 40; ++x)
        plot.append(x, x > 15 && x <= 25 ? (x % 2 ? kNan : kInf) : 2.0f);
    EXPECT_EQ(plot.valueRange(), (tl::TrackedRange{0, 2}));
    const std::vector<int> cols = redColumns(0, 50);
    const double perIndex = double(cols.size()) / 50;
    int gap = 0, drawn = 0;
    for (std::size_t i = std::size_t(17 * perIndex); i < std::size_t(24 * perIndex); ++i)
        gap += cols[i];
    for (std::size_t i = std::size_t(3 * perIndex); i < std::size_t(13 * perIndex); ++i)
        drawn += cols[i];
    EXPECT_EQ(gap, 0);
    EXPECT_GT(drawn, 0);
}

// A run taken from a trace someone else fills is a window onto it: drawn exactly as a copy of the
// same points would be, far zoomed out (index levels read from an offset start) and close in.
TEST_F(ChannelPlotTest, AWindowOntoATraceDrawsWhatACopyOfItsPointsWould) {
    tl::TraceStore shared;
    constexpr std::size_t kBegin = 12'345, kEnd = 412'345;
    for (std::size_t i = 0; i < kEnd + 1000; ++i)
        shared.append(float((i * 7919) % 1000) / 100.0f + (i % 50'000 == 0 ? 40.0f : 0.0f), std::int32_t(i));
    tl::ChannelPlot copy{1};
    copy.resize(400, 120);
    copy.setTraceColour(QColor(255, 0, 0));
    for (std::size_t i = kBegin; i < kEnd; ++i) {
        plot.take(std::int32_t(i - kBegin + 1), shared, i);
        copy.append(std::int32_t(i - kBegin + 1), shared.value(i));
    }
    ASSERT_EQ(plot.runs().size(), 1u);
    EXPECT_EQ(plot.runs()[0]->pointCount(), kEnd - kBegin);
    EXPECT_EQ(plot.memoryBytes(), copy.memoryBytes() - copy.runs()[0]->ownStore().memoryBytes());
    EXPECT_EQ(plot.valueRange(), copy.valueRange());
    for (const tl::TrackedRange window :
         {tl::TrackedRange{0, 400'000}, tl::TrackedRange{150'000, 150'300}, tl::TrackedRange{99'990, 100'010}}) {
        plot.refresh(window);
        copy.refresh(window);
        EXPECT_EQ(plot.toPixmap().toImage(), copy.toPixmap().toImage()) << window.lo << " " << window.hi;
    }
    shared.clear();
    EXPECT_EQ(plot.runs()[0]->pointCount(), 0u) << "a window of a cleared trace shows nothing";
}

} // namespace
