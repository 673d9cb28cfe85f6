// The simulator streams over a pseudo-terminal into the main window: counts, values, rate, pause, reopen.
#include "LiveFixture.h"
#include "SerialLink.h"
#include "Waveforms.h"

#include <QComboBox>
#include <QTimer>

#include <bit>

namespace tl::test {
namespace {

using namespace std::chrono_literals;

// Runs the simulator against the main window and checks what arrives: frame counts, bit patterns,
// the rate panel, pausing, reopening and slow line rates. The finite stream is held until the port
// is open, and the closing of the port marks its end; the endless streams are followed through the
// sample index or the ticks of the rate timer. The sample index counts frames that reached the
// traces, while the link statistics count frames the link accepted. The two agree in the steady
// stream and drift apart during a pause.
TEST_F(LiveFormTest, EveryFrameOfASteadyStreamIsCountedAndPlottedBitExactly) {
    constexpr int kFrames = 500;
    const std::string port =
        startSimulator({"--waves", "counter", "--channels", "10", "--rate", "500", "--count", std::to_string(kFrames)});
    holdSimulator();
    selectAndOpen(port);
    ASSERT_TRUE(form->portOpen());
    releaseSimulator();
    EXPECT_EQ(portStatus(), QStringLiteral(" 端口已开启"));
    EXPECT_EQ(buttonText(), QStringLiteral("关闭端口"));

    // The simulator ends after its count and closes the line: the window then shows the loss, and every
    // block sent before it has been delivered.
    ASSERT_TRUE(waitUntil([&] { return !form->portOpen(); }, 30s)) << "frames so far: " << form->sampleIndex();
    EXPECT_EQ(sim->wait(deadlineIn(10s)), 0);
    // channel 1 of frame f carries 10 f + 1: which frames arrived, if not all
    const TraceStore& first = form->model().trace(0);
    std::string gaps;
    // Lists the missing frames as ranges for the failure text. If frames 0, 1 and 4 arrive, the
    // third point holds 41, so f is 4 while want is 2, and " 2-3" is added.
    for (std::size_t i = 0, want = 0; i < first.size(); ++i, ++want) {
        const auto f = static_cast<std::size_t>((first.value(i) - 1.0f) / 10.0f);
        if (f != want)
            gaps += " " + std::to_string(want) + "-" + std::to_string(f - 1);
        // Picks the count up again at the frame just seen, so that one gap is reported once and
        // not again for each later frame.
        want = f;
    }
    // Frames lost at the end have no later frame to reveal them, so the last value is compared
    // with that of frame 499, which is 10 * 499 + 1 = 4991.
    if (first.size() > 0 && first.value(first.size() - 1) != 10.0f * (kFrames - 1) + 1.0f)
        gaps += " the last frame(s)";
    EXPECT_EQ(form->sampleIndex(), kFrames) << "frames missing:" << gaps;
    EXPECT_EQ(form->linkStats().samples, static_cast<std::uint64_t>(kFrames));
    EXPECT_EQ(form->linkStats().bytesDropped, 0u);
    form->refreshDisplays();
    EXPECT_EQ(form->statusBar()->Rcv_Count_Label->text(), QStringLiteral(" R：500"));

    Waveforms waves(Waveforms::Set::Counter);
    // An assertion, not an expectation: the loop below reads every index up to kFrames and needs
    // the points to be there.
    for (int c = 1; c <= 10; ++c)
        ASSERT_EQ(points(c), static_cast<std::size_t>(kFrames)) << "channel " << c;
    // The reference generator moves on by one frame per call, so it must be called exactly once
    // for each point. Labels count from 1, which makes point 0 carry label 1.
    for (int i = 0; i < kFrames; ++i) {
        const Waveforms::Values expected = waves.next();
        for (int k = 0; k < 10; ++k) {
            const TraceStore& t = form->model().trace(k);
            ASSERT_EQ(std::bit_cast<std::uint32_t>(t.value(static_cast<std::size_t>(i))),
                      std::bit_cast<std::uint32_t>(expected[static_cast<std::size_t>(k)]))
                << "frame " << i << " channel " << k + 1;
            ASSERT_EQ(t.label(static_cast<std::size_t>(i)), i + 1) << "frame " << i;
        }
    }
}

TEST_F(LiveFormTest, FrameRatePanelShowsTheRateSent) {
    constexpr long kRate = 200;
    const std::string port = startSimulator({"--channels", "4", "--rate", std::to_string(kRate)});
    std::vector<long> shown;
    // connected after the window's own handler, so the panel already holds the new figure
    QObject::connect(form->rateTimer(), &QTimer::timeout, form.get(), [&] { shown.push_back(panelNumber(fpsText())); });
    selectAndOpen(port);
    ASSERT_TRUE(form->portOpen());
    ASSERT_TRUE(waitUntil([&] { return shown.size() >= 3; }, 15s));
    // the first second starts with the open; the next two are whole seconds of streaming
    for (std::size_t i = 1; i < 3; ++i) {
        // At 200 frames per second the panel may read from 140 to 260, which leaves room for timer
        // jitter and for frames arriving in bursts.
        EXPECT_GE(shown[i], kRate * 7 / 10) << "second " << i;
        EXPECT_LE(shown[i], kRate * 13 / 10) << "second " << i;
    }
}

TEST_F(LiveFormTest, PauseDropsFramesAndReopeningKeepsTracesAndCounters) {
    const std::string port = startSimulator({"--waves", "counter", "--channels", "3", "--rate", "200"});
    int ticks = 0;
    QObject::connect(form->rateTimer(), &QTimer::timeout, form.get(), [&] { ++ticks; });
    selectAndOpen(port);
    ASSERT_TRUE(waitUntil([&] { return form->sampleIndex() >= 50; }, 15s));

    form->Pause_All_ItemClick();
    ASSERT_TRUE(form->paused());
    // Both counters are read straight after the pause, with no events run in between, so they
    // describe the same moment.
    const std::int32_t atPause = form->sampleIndex();
    const std::uint64_t acceptedAtPause = form->linkStats().samples;
    // two whole timer periods while paused: the second shows no frame at all
    const int pausedAt = ticks;
    ASSERT_TRUE(waitUntil([&] { return ticks >= pausedAt + 2; }, 10s));
    EXPECT_EQ(fpsText(), QStringLiteral(" FPS：0"));
    EXPECT_EQ(form->sampleIndex(), atPause);
    EXPECT_EQ(points(1), static_cast<std::size_t>(atPause));
    // At least one whole timer period lies between the two ticks, about 200 frames at this rate,
    // so a margin of 100 is passed easily if the link goes on receiving.
    EXPECT_GT(form->linkStats().samples, acceptedAtPause + 100) << "frames kept arriving and were dropped";

    form->Pause_All_ItemClick();
    ASSERT_FALSE(form->paused());
    // Measured from the count at the pause: the frames dropped meanwhile are not added afterwards.
    ASSERT_TRUE(waitUntil([&] { return form->sampleIndex() >= atPause + 20; }, 10s));

    pressPortButton();
    ASSERT_FALSE(form->portOpen());
    EXPECT_EQ(portStatus(), QStringLiteral(" 端口未开启"));
    EXPECT_EQ(buttonText(), QStringLiteral("打开端口"));
    const std::int32_t atClose = form->sampleIndex();
    const std::size_t pointsAtClose = points(2);
    // The index is valid because the wait above required 50 samples before the pause. The value is
    // kept to show that the reopen leaves old points untouched.
    const float lastValue = form->model().trace(1).value(pointsAtClose - 1);
    pumpEvents(100);
    EXPECT_EQ(form->sampleIndex(), atClose) << "nothing is delivered after the close";

    selectAndOpen(port);
    ASSERT_TRUE(form->portOpen());
    EXPECT_EQ(form->sampleIndex(), atClose);
    ASSERT_EQ(points(2), pointsAtClose);
    EXPECT_EQ(form->model().trace(1).value(pointsAtClose - 1), lastValue);
    ASSERT_TRUE(waitUntil([&] { return form->sampleIndex() >= atClose + 20; }, 10s));
    // counting goes on from where it stood
    EXPECT_EQ(form->model().trace(1).label(pointsAtClose), atClose + 1);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
}

TEST_F(LiveFormTest, SlowLineRatesOpenAndReceive) {
    const std::string port = startSimulator({"--channels", "2", "--rate", "100"});
    for (const char* baud : {"9600", "19200"}) {
        SCOPED_TRACE(baud);
        QComboBox* rates = form->statusBar()->Baud_ComboBox;
        // findText gives -1 for a rate that is not in the list; without the check the box would be
        // left with no selection.
        const int index = rates->findText(QString::fromLatin1(baud));
        ASSERT_GE(index, 0);
        rates->setCurrentIndex(index);
        // One simulator serves both passes and the count survives a reopen, so progress is
        // measured from the value at the start of each pass.
        const std::int32_t before = form->sampleIndex();
        selectAndOpen(port);
        ASSERT_TRUE(form->portOpen()) << messages.join(" | ").toStdString();
        EXPECT_EQ(form->link()->lineRate(), QString::fromLatin1(baud).toInt());
        EXPECT_TRUE(waitUntil([&] { return form->sampleIndex() >= before + 20; }, 10s));
        // Closed at the end of each pass, so that the next rate takes effect through a fresh open.
        pressPortButton();
        ASSERT_FALSE(form->portOpen());
    }
}

} // namespace
} // namespace tl::test
