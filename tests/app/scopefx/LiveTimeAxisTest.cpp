// Without a period named anywhere, seconds come from the arrival times of a real pseudo-terminal's blocks.
#include "LiveFixture.h"

#include "TimeAxisControl.h"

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

} // namespace
} // namespace tl::test
