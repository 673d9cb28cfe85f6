// The demo firmware on the emulated board streams from its USART1 pseudo-terminal into the main window.
#include "HaltedBoard.h"
#include "LiveFixture.h"
#include "Tracelynx_DP.h"
#include "demo_describe.h"
#include "demo_signals.h"

#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <csignal>
#include <cstring>
#include <filesystem>

namespace tl::test {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

TEST_F(LiveFormTest, DemoFirmwareUnderQemuIsPlottedInTheWindow) {
    constexpr int kSignalFrames = 300;
    // The board waits until the window has the pty open, or QEMU would discard the first frames.
    HaltedBoard board(TL_QEMU_PATH, TL_DEMO_ELF, root_);
    const std::string& pty = board.ptyPath();
    ASSERT_FALSE(pty.empty()) << "QEMU did not report its serial pty";

    // published the way a simulator publishes its port, so that the window lists it
    fs::create_directories(portDir());
    ::chmod(portDir().c_str(), 0700);
    const std::string link = portDir() + "/qemu-usart1";
    fs::create_symlink(pty, link);

    QStringList lines;
    QObject::connect(form.get(), &TForm1::textLineReceived, [&](const QString& line, qint64) { lines << line; });
    selectAndOpen(link);
    ASSERT_TRUE(form->portOpen()) << messages.join(" | ").toStdString();
    ASSERT_TRUE(board.cont(deadlineIn(20s)));
    ASSERT_TRUE(waitUntil([&] { return form->sampleIndex() > DEMO_PATTERN_FRAMES + kSignalFrames; }, 120s))
        << "frames plotted: " << form->sampleIndex();
    // the description lines the demo sends after reset are the only bytes that are not frames: text lines
    // beside the frames, none of them dropped
    static float gain = 1.0f;
    demo_describe(&gain);
    std::uint8_t description[TRACELYNX_DESCRIPTOR_MAX];
    const std::size_t described = Tracelynx_Descriptor_Generate(description, sizeof description);
    QStringList sent = QString::fromLatin1(reinterpret_cast<const char*>(description), qsizetype(described))
                           .remove(QLatin1Char('\r'))
                           .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_FALSE(sent.isEmpty());
    EXPECT_EQ(form->linkStats().bytesDropped, 0u);
    EXPECT_EQ(lines, sent);
    EXPECT_EQ(form->linkStats().textLines, std::uint64_t(sent.size()));

    float values[DEMO_CHANNELS];
    for (int k = 0; k < DEMO_PATTERN_FRAMES; ++k) {
        demo_pattern(k, values);
        for (int c = 0; c < DEMO_CHANNELS; ++c)
            EXPECT_EQ(std::bit_cast<std::uint32_t>(form->model().trace(c).value(static_cast<std::size_t>(k))),
                      std::bit_cast<std::uint32_t>(values[c]))
                << "pattern frame " << k << " channel " << c + 1;
    }
    demo_state state;
    demo_init(&state);
    for (int i = 0; i < kSignalFrames; ++i) {
        demo_next(&state, values);
        const auto at = static_cast<std::size_t>(DEMO_PATTERN_FRAMES + i);
        for (int c = 0; c < DEMO_CHANNELS; ++c) {
            const float shown = form->model().trace(c).value(at);
            ASSERT_TRUE(std::isfinite(shown)) << "signal frame " << i << " channel " << c + 1;
            ASSERT_EQ(std::bit_cast<std::uint32_t>(shown), std::bit_cast<std::uint32_t>(values[c]))
                << "signal frame " << i << " channel " << c + 1;
        }
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();

    pressPortButton();
    EXPECT_TRUE(board.stop(deadlineIn(20s)));
}

} // namespace
} // namespace tl::test
