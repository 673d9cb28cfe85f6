// The demo firmware on the emulated STM32F100: USART1 frames reach the desktop decoder bit for bit.
#include "ChildProcess.h"
#include "HaltedBoard.h"
#include "TtyReader.h"
#include "demo_signals.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <bit>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

using namespace std::chrono_literals;
using tl::test::ChildProcess;
using tl::test::deadlineIn;
namespace fs = std::filesystem;

std::vector<std::uint32_t> bitsOf(const float* values, int count) {
    std::vector<std::uint32_t> bits;
    for (int c = 0; c < count; ++c) {
        bits.push_back(std::bit_cast<std::uint32_t>(values[c]));
    }
    return bits;
}

TEST(DemoFirmware, FramesFromTheEmulatedBoardDecodeBitExactly) {
    constexpr std::size_t kSignalFrames = 400;
    std::string tmpl = (fs::temp_directory_path() / "tl-demo-XXXXXX").string();
    const fs::path dir = ::mkdtemp(tmpl.data());

    {
        tl::test::HaltedBoard board(TL_QEMU_PATH, TL_DEMO_ELF, dir.string());
        ASSERT_FALSE(board.ptyPath().empty()) << "QEMU did not report its serial pty";

        tl::test::TtyReader reader(board.ptyPath());
        ASSERT_TRUE(board.cont(deadlineIn(20s)));
        const auto& frames = reader.readFrames(DEMO_PATTERN_FRAMES + kSignalFrames, deadlineIn(120s));
        ASSERT_GE(frames.size(), DEMO_PATTERN_FRAMES + kSignalFrames); // a read may end past the last one wanted

        float values[DEMO_CHANNELS];
        for (int k = 0; k < DEMO_PATTERN_FRAMES; ++k) {
            demo_pattern(k, values);
            EXPECT_EQ(frames[static_cast<std::size_t>(k)].bits, bitsOf(values, DEMO_CHANNELS)) << "pattern frame " << k;
        }
        demo_state state;
        demo_init(&state);
        for (std::size_t i = 0; i < kSignalFrames; ++i) {
            demo_next(&state, values);
            ASSERT_EQ(frames[DEMO_PATTERN_FRAMES + i].bits, bitsOf(values, DEMO_CHANNELS)) << "signal frame " << i;
        }
        EXPECT_TRUE(board.stop(deadlineIn(20s)));
    }
    fs::remove_all(dir);
}

} // namespace
