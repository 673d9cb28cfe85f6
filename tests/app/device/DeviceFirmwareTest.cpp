// The demo firmware on the emulated Cortex-M3, its USART1 on a pseudo-terminal, connected to the real main
// window: its description names the channels, and a gain set from the variables panel is acknowledged and
// scales the demo signal from then on.
#include "DeviceControls.h"
#include "DeviceLinkControl.h"
#include "HaltedBoard.h"
#include "LinkHealthTip.h"
#include "LiveFixture.h"
#include "PortControls.h"
#include "SevenSegmentDisplay.h"
#include "VariablesPanel.h"
#include "demo_describe.h"
#include "demo_signals.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QTest>

#include <sys/stat.h>

#include <bit>
#include <cmath>
#include <filesystem>

#include "MainMenus.h"

namespace tl::test {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

std::uint32_t bits(float v) {
    return std::bit_cast<std::uint32_t>(v);
}

TEST_F(LiveFormTest, DemoFirmwareNamesItsChannelsAndTakesAGainFromTheVariablesPanel) {
    auto* device = new DeviceLinkControl(*form); // as the program makes it, without user titles
    HaltedBoard board(TL_QEMU_PATH, TL_DEMO_ELF, root_);
    ASSERT_FALSE(board.ptyPath().empty()) << "QEMU did not report its serial pty";
    fs::create_directories(portDir());
    ::chmod(portDir().c_str(), 0700);
    const std::string link = portDir() + "/qemu-usart1";
    fs::create_symlink(board.ptyPath(), link);

    selectAndOpen(link);
    ASSERT_TRUE(form->portOpen()) << messages.join(" | ").toStdString();
    ASSERT_TRUE(board.cont(deadlineIn(20s)));
    device::VariablesPanel* panel = device->controls().variablesPanel();
    ASSERT_TRUE(waitUntil([&] { return panel->field(DEMO_GAIN_ID) && form->sampleIndex() > 200; }, 120s))
        << "samples " << form->sampleIndex() << ", title of channel 1: " << form->model().title(0);

    // the names, units and period the firmware described
    const char* names[] = {"pitch", "roll",  "course",   "sine",     "square",
                           "ramp",  "noise", "triangle", "two_tone", "frame"};
    for (int k = 0; k < DEMO_CHANNELS; ++k)
        EXPECT_EQ(form->model().title(k), names[k]) << "channel " << k + 1;
    EXPECT_EQ(form->digitDisplays()[0]->toolTip(), "pitch [deg]");
    EXPECT_EQ(form->digitDisplays()[3]->toolTip(), "sine");
    EXPECT_TRUE(form->chart()->legend->visible());
    EXPECT_DOUBLE_EQ(form->model().samplePeriod(), 5146e-6);
    EXPECT_TRUE(form->linkHealthTip()->text().contains("5146 µs")) << form->linkHealthTip()->text().toStdString();

    // the gain from the variables panel, opened from the main menu
    form->mainMenus()->Menu_PopupMenu->findChild<QAction*>(QStringLiteral("Device_Variables_Item"))->trigger();
    ASSERT_TRUE(panel->isVisible());
    QLineEdit* gain = panel->field(DEMO_GAIN_ID);
    gain->clear();
    QTest::keyClicks(gain, "2.5");
    const std::int32_t before = form->sampleIndex();
    QTest::keyClick(gain, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return panel->acknowledged(DEMO_GAIN_ID)->text() == "2.5"; }, 20s))
        << "acknowledged: " << panel->acknowledged(DEMO_GAIN_ID)->text().toStdString();
    EXPECT_FALSE(panel->isMarked(DEMO_GAIN_ID));
    const std::int32_t acknowledged = form->sampleIndex();
    ASSERT_TRUE(waitUntil([&] { return form->sampleIndex() > acknowledged + 100; }, 60s));

    // channel 4 is the demo sine times 1 up to some frame after the command left, times 2.5 from there on;
    // every other channel is unchanged
    demo_state state;
    demo_init(&state);
    float values[DEMO_CHANNELS];
    const TraceStore& sine = form->model().trace(DEMO_GAIN_CHANNEL - 1);
    std::size_t firstScaled = 0;
    for (std::size_t i = DEMO_PATTERN_FRAMES; i < sine.size(); ++i) {
        demo_next(&state, values);
        for (int c = 0; c < DEMO_CHANNELS; ++c) {
            if (c != DEMO_GAIN_CHANNEL - 1) {
                ASSERT_EQ(bits(form->model().trace(c).value(i)), bits(values[c])) << "frame " << i << " ch " << c + 1;
            }
        }
        const float shown = sine.value(i);
        const float plain = values[DEMO_GAIN_CHANNEL - 1];
        if (firstScaled == 0 && bits(shown) != bits(plain) && bits(shown) == bits(plain * 2.5f))
            firstScaled = i;
        ASSERT_EQ(bits(shown), bits(firstScaled != 0 ? plain * 2.5f : plain)) << "frame " << i;
    }
    EXPECT_GE(firstScaled, static_cast<std::size_t>(before)) << "scaled before the command was sent";
    // Under load the acknowledgement has been seen while the frame just before the first scaled one was not yet
    // counted (once in a full suite: first scaled 311, count 310); one frame of slack, never more.
    EXPECT_LE(firstScaled, static_cast<std::size_t>(acknowledged) + 1) << "the ack came before the scaled frames";
    EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();

    // a picture of the window and the panel beside it, for a person to look at
    if (const QByteArray shot = qgetenv("TL_DEVICE_SCREENSHOT"); !shot.isEmpty()) {
        form->Set_Channel_Shown(DEMO_GAIN_CHANNEL, true); // the sine, before and after the gain
        panel->move(form->frameGeometry().topRight() + QPoint(12, 0));
        form->chart()->replot();
        pumpEvents(300);
        QApplication::primaryScreen()->grabWindow(0).save(QString::fromLocal8Bit(shot));
    }

    pressPortButton();
    EXPECT_TRUE(board.stop(deadlineIn(20s)));
}

} // namespace
} // namespace tl::test
