// Without a period named anywhere, seconds come from the arrival times of a real pseudo-terminal's blocks.
#include "LiveFixture.h"

#include "ScopeAnalysis.h"
#include "TimeAxisControl.h"
#include "TriggerPanel.h"

#include <QLabel>
#include <QListWidget>
#include <QRegularExpression>

namespace tl::test {
namespace {

using namespace std::chrono_literals;

TEST_F(LiveFormTest, SecondsFromBlockArrivalTimesOfTheSimulatorsStream) {
    auto* control = new TimeAxisControl(*form);
    control->setMode(TimeAxis::Mode::Seconds);
    const std::string port = startSimulator({"--waves", "sine", "--channels", "1", "--rate", "1000"});
    selectAndOpen(port);
    ASSERT_TRUE(form->portOpen());
    ASSERT_TRUE(waitUntil([&] { return points(1) > 200; }, 30s));
    const auto t0 = std::chrono::steady_clock::now();
    const std::size_t n0 = points(1);
    ASSERT_TRUE(waitUntil([&] { return points(1) > n0 + 2000; }, 30s));
    const double seen =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / double(points(1) - n0);
    form->refreshDisplays();
    ASSERT_EQ(form->model().samplePeriod(), 0) << "no period set: the arrival estimate is what shows";
    ASSERT_TRUE(control->timeAxis().inSeconds());
    // Against the time between samples the test itself saw: a loaded machine's simulator runs slower
    // than its nominal 1,000 frames/s, and the estimate must follow what really arrives.
    EXPECT_NEAR(control->timeAxis().period(), seen, 0.1 * seen);

    // A period set now wins over the estimate.
    control->setSamplePeriod(0.002);
    EXPECT_EQ(control->timeAxis().period(), 0.002);
}

// The trigger panel speaks seconds with the period the axis uses, the arrival estimate included,
// while the model still names no period.
TEST_F(LiveFormTest, TheTriggerPanelSpeaksSecondsWithThePeriodTheAxisUses) {
    auto* analysis = new ScopeAnalysis(*form);
    auto* control = new TimeAxisControl(*form);
    analysis->followTimeAxis(*control);
    control->setMode(TimeAxis::Mode::Seconds);
    TriggerSettings s;
    s.level = 0.5f;
    s.hysteresis = 0.1f;
    s.windowLength = 200;
    s.mode = TriggerMode::Normal;
    TriggerPanel* panel = analysis->triggerPanel();
    panel->setSettings(s);
    panel->setTriggerOn(true);
    const auto* span = panel->findChild<QLabel*>(QStringLiteral("Trigger_Window_Seconds"));
    ASSERT_NE(span, nullptr);
    const auto spanSeconds = [span] {
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("^= (\\S+) s$")).match(span->text());
        return m.hasMatch() ? m.captured(1).toDouble() : -1.0;
    };

    const std::string port = startSimulator({"--waves", "sine", "--channels", "1", "--rate", "1000"});
    selectAndOpen(port);
    ASSERT_TRUE(form->portOpen());
    ASSERT_TRUE(waitUntil([&] { return points(1) > 2000 && panel->window(); }, 30s));
    holdSimulator(); // the estimate stands still while it is compared
    pumpEvents(100);
    form->refreshDisplays();
    ASSERT_EQ(form->model().samplePeriod(), 0) << "the estimate is not written into the model";
    const double period = control->periodInForce();
    ASSERT_GT(period, 0);
    EXPECT_EQ(control->timeAxis().period(), period) << "the axis and the panel use the same period";
    EXPECT_NEAR(spanSeconds(), 200 * period, 1e-5 * 200 * period) << span->text().toStdString();

    ASSERT_TRUE(panel->pinCurrent());
    const std::int64_t point = panel->pins().at(0).window.triggerPoint;
    const QRegularExpressionMatch pinned = QRegularExpression(QStringLiteral("trigger at (\\S+) s \\(point (\\d+)\\)"))
                                               .match(panel->pinList()->item(0)->text());
    ASSERT_TRUE(pinned.hasMatch()) << panel->pinList()->item(0)->text().toStdString();
    EXPECT_EQ(pinned.captured(2).toLongLong(), point);
    EXPECT_DOUBLE_EQ(panel->pins().at(0).triggerSeconds, double(point) * period);
    EXPECT_NEAR(pinned.captured(1).toDouble(), double(point) * period, 1e-5 * double(point) * period);

    // A period set from the chart menu wins here as it does on the axis.
    control->setSamplePeriod(0.002);
    form->refreshDisplays();
    EXPECT_EQ(span->text(), QStringLiteral("= 0.4 s"));
    releaseSimulator();
}

} // namespace
} // namespace tl::test
