// The simulator's sine over a real pseudo-terminal stands still on the chart with the trigger on.
#include "LiveFixture.h"

#include "ScopeAnalysis.h"
#include "TriggerPanel.h"

#include <QImage>

namespace tl::test {
namespace {

using namespace std::chrono_literals;

class LiveTriggerTest : public LiveFormTest {
protected:
    void SetUp() override {
        LiveFormTest::SetUp();
        analysis = new ScopeAnalysis(*form);
    }
    /// The plot area of the chart as the screen shows it now.
    QImage plotArea() {
        form->refreshDisplays();
        return form->chart()->grab(form->chart()->axisRect()->rect()).toImage();
    }
    static int differingPixels(const QImage& a, const QImage& b) {
        if (a.size() != b.size())
            return a.width() * a.height();
        int n = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                n += a.pixel(x, y) != b.pixel(x, y);
        return n;
    }
    ScopeAnalysis* analysis = nullptr;
};

TEST_F(LiveTriggerTest, ASineFromTheSimulatorStandsStillWithTheTriggerOn) {
    // Channel 1 of the sine set: amplitude 1, 50 frames per period.
    const std::string port = startSimulator({"--waves", "sine", "--channels", "1", "--rate", "1000"});
    TriggerSettings s;
    s.level = 0.5f;
    s.hysteresis = 0.1f;
    s.windowLength = 200;
    s.preTriggerPercent = 25;
    s.mode = TriggerMode::Normal;
    analysis->triggerPanel()->setSettings(s);
    analysis->triggerPanel()->setTriggerOn(true);
    selectAndOpen(port);
    ASSERT_TRUE(form->portOpen());
    ASSERT_TRUE(waitUntil([&] { return points(1) > 1000 && analysis->triggerPanel()->window(); }, 20s));

    const QImage first = plotArea();
    const auto firstWindow = *analysis->triggerPanel()->window();
    const std::size_t firstPoints = points(1);
    ASSERT_TRUE(waitUntil([&] { return points(1) > firstPoints + 300; }, 20s));
    pumpEvents(100);
    const QImage second = plotArea();
    const auto secondWindow = *analysis->triggerPanel()->window();
    first.save(QStringLiteral(TL_BINARY_DIR "/tests/app/scopefx/trigger_moment_1.png"));
    second.save(QStringLiteral(TL_BINARY_DIR "/tests/app/scopefx/trigger_moment_2.png"));

    EXPECT_GT(secondWindow.triggerPoint, firstWindow.triggerPoint) << "the chart moved on to later windows";
    EXPECT_EQ((secondWindow.triggerPoint - firstWindow.triggerPoint) % 50, 0) << "whole periods apart";
    // The axis numbers change with the window; the plot area does not.
    EXPECT_EQ(differingPixels(first, second), 0);
    EXPECT_EQ(analysis->triggerStatus()->text(), " Trigger: triggered");

    // Against the same stream without the trigger the picture runs.
    analysis->triggerPanel()->setTriggerOn(false);
    pumpEvents(200);
    const QImage runningA = plotArea();
    const std::size_t before = points(1);
    ASSERT_TRUE(waitUntil([&] { return points(1) > before + 37; }, 20s));
    const QImage runningB = plotArea();
    EXPECT_GT(differingPixels(runningA, runningB), 100);
}

} // namespace
} // namespace tl::test
