// The demo firmware on the emulated STM32F100: USART1 frames reach the desktop decoder bit for bit.
#include "ChildProcess.h"
#include "HaltedBoard.h"
#include "Tracelynx_DP.h"
#include "TtyReader.h"
#include "demo_describe.h"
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

/// The description lines the demo sends after reset, built by the same module and calls on the host.
std::vector<std::string> expectedDescription() {
    static float gain = 1.0f;
    demo_describe(&gain);
    std::uint8_t lines[TRACELYNX_DESCRIPTOR_MAX];
    const std::string text(reinterpret_cast<const char*>(lines), Tracelynx_Descriptor_Generate(lines, sizeof lines));
    std::vector<std::string> out;
    for (std::size_t at = 0, end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
        out.push_back(text.substr(at, end - at));
    return out;
}

std::string setCommand(std::uint8_t id, float value) {
    const auto bits = std::bit_cast<std::uint32_t>(value);
    return {'@',
            static_cast<char>(id),
            static_cast<char>(bits),
            static_cast<char>(bits >> 8),
            static_cast<char>(bits >> 16),
            static_cast<char>(bits >> 24),
            ')'};
}

// Bytes from the host reach the emulated USART1: the gain is written, limited, acknowledged and scales channel 4
// from some frame on, while every other channel and every frame stays as the demo computes it.
TEST(DemoFirmware, DescribesItselfAndTakesAGainFromTheHost) {
    std::string tmpl = (fs::temp_directory_path() / "tl-demo-XXXXXX").string();
    const fs::path dir = ::mkdtemp(tmpl.data());
    {
        tl::test::HaltedBoard board(TL_QEMU_PATH, TL_DEMO_ELF, dir.string());
        ASSERT_FALSE(board.ptyPath().empty()) << "QEMU did not report its serial pty";
        tl::test::TtyReader reader(board.ptyPath());
        ASSERT_TRUE(board.cont(deadlineIn(20s)));
        reader.readFrames(DEMO_PATTERN_FRAMES + 20, deadlineIn(60s));

        std::vector<std::string> seen;
        for (const auto& line : reader.textLines())
            seen.push_back(line.text);
        EXPECT_EQ(seen, expectedDescription());
        EXPECT_EQ(seen.size(), 12u);

        // garbage and a broken command first: the command right after them is still taken
        ASSERT_TRUE(reader.write(std::string("xy@\x01\x00", 5) + setCommand(DEMO_GAIN_ID, 2.5f)));
        ASSERT_TRUE(reader.readUntilLine("#TLX ack", deadlineIn(60s)));
        EXPECT_EQ(reader.textLines().back().text, "#TLX ack var=1 value=2.5");
        ASSERT_TRUE(reader.write(setCommand(DEMO_GAIN_ID, 1000.0f)));
        ASSERT_TRUE(reader.readUntilLine("#TLX ack", deadlineIn(60s)));
        EXPECT_EQ(reader.textLines().back().text, "#TLX ack var=1 value=100"); // the firmware's limit
        ASSERT_TRUE(reader.write(setCommand(7, 1.0f)));
        ASSERT_TRUE(reader.readUntilLine("#TLX nak", deadlineIn(60s)));
        EXPECT_EQ(reader.textLines().back().text, "#TLX nak var=7");
        const std::size_t total = reader.frames().size() + 20;
        ASSERT_GE(reader.readFrames(total, deadlineIn(60s)).size(), total);
        EXPECT_TRUE(board.stop(deadlineIn(20s)));

        // Channel 4 goes through gain 1, then 2.5, then 100, each from some frame on. Frames are matched to the
        // demo's sequence by their frame number (channel 10): the frame decoder drops the frame that follows a
        // text line while it locks on again.
        const auto& frames = reader.frames();
        const auto last = static_cast<std::uint32_t>(std::bit_cast<float>(frames.back().bits[9]));
        std::vector<std::vector<float>> sequence;
        demo_state state;
        demo_init(&state);
        for (std::uint32_t f = 0; f <= last; ++f) {
            std::vector<float> values(DEMO_CHANNELS);
            demo_next(&state, values.data());
            sequence.push_back(std::move(values));
        }
        std::size_t stage = 0;
        const float gains[] = {1.0f, 2.5f, 100.0f};
        for (std::size_t i = DEMO_PATTERN_FRAMES; i < frames.size(); ++i) {
            auto got = frames[i].bits;
            ASSERT_EQ(got.size(), static_cast<std::size_t>(DEMO_CHANNELS)) << "frame " << i;
            const auto number = static_cast<std::uint32_t>(std::bit_cast<float>(got[9]));
            ASSERT_LE(number, last) << "frame " << i;
            const auto& values = sequence[number];
            for (std::size_t next = stage + 1; next < 3; ++next)
                if (got[3] != std::bit_cast<std::uint32_t>(values[3] * gains[stage]) &&
                    got[3] == std::bit_cast<std::uint32_t>(values[3] * gains[next]))
                    stage = next;
            EXPECT_EQ(got[3], std::bit_cast<std::uint32_t>(values[3] * gains[stage])) << "frame " << i;
            got[3] = std::bit_cast<std::uint32_t>(values[3]);
            ASSERT_EQ(got, bitsOf(values.data(), DEMO_CHANNELS)) << "frame " << i;
        }
        // at most the frame after each of the three text lines is lost
        EXPECT_GE(frames.size() - DEMO_PATTERN_FRAMES, last + 1 - 3);
        EXPECT_EQ(stage, 2u);
    }
    fs::remove_all(dir);
}

} // namespace
