// tracelynx-devsim streams into its pseudo-terminal what the desktop decoder accepts, bit for bit.
#include "ChildProcess.h"
#include "TtyReader.h"
#include "Waveforms.h"

#include <gtest/gtest.h>

#include <bit>
#include <csignal>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using tl::test::ChildProcess;
using tl::test::deadlineIn;

// Advances `waves` by one frame and returns the first `channels` values as bits. Call it once per
// received frame and in order, or the expected values fall out of step with the stream.
std::vector<std::uint32_t> expectedBits(tl::Waveforms& waves, int channels) {
    const auto values = waves.next();
    std::vector<std::uint32_t> bits;
    for (int c = 0; c < channels; ++c) {
        bits.push_back(std::bit_cast<std::uint32_t>(values[static_cast<std::size_t>(c)]));
    }
    return bits;
}

// One parameter set. The silence is kept as text because it goes to the command line and into the
// test's name unchanged.
struct StreamCase {
    const char* waves;
    int channels;
    const char* silenceUs;
};

// GoogleTest finds this function by argument-dependent lookup, so it has to stay in the namespace
// of StreamCase; without it a failure would print the struct's raw bytes.
void PrintTo(const StreamCase& c, std::ostream* os) {
    *os << c.waves << ", " << c.channels << " channel(s), silence " << c.silenceUs << " us";
}

class DevSimStream : public testing::TestWithParam<StreamCase> {};

TEST_P(DevSimStream, FramesDecodeBitExactlyFromTheFirstOne) {
    const StreamCase& c = GetParam();
    constexpr std::size_t kFrames = 300;
    // The count makes the run finite: the simulator ends by itself, and the exit status is checked
    // without sending a signal.
    ChildProcess sim({TL_DEVSIM_PATH, "--no-link", "--quiet", "--waves", c.waves, "--channels",
                      std::to_string(c.channels), "--rate", "0", "--silence-us", c.silenceUs, "--count",
                      std::to_string(kFrames)});
    const auto path = sim.readStdoutLine(deadlineIn(10s));
    ASSERT_TRUE(path.has_value());
    // rfind with position 0 can match at the start alone, which makes it a test for the prefix.
    ASSERT_EQ(path->rfind("/dev/pts/", 0), 0u) << *path;

    tl::test::TtyReader reader(*path);
    const auto& frames = reader.readFrames(kFrames, deadlineIn(60s));
    ASSERT_EQ(frames.size(), kFrames);
    // Built from the same set name as the simulator's stream and advanced from its first frame, so
    // a frame missing at the start fails at index 0.
    tl::Waveforms waves(*tl::Waveforms::parseSet(c.waves));
    for (std::size_t i = 0; i < frames.size(); ++i) {
        // Four bytes per channel and two more: 6 bytes for one channel, 42 for ten.
        EXPECT_EQ(frames[i].length, 4 * c.channels + 2);
        ASSERT_EQ(frames[i].bits, expectedBits(waves, c.channels)) << "frame " << i;
    }
    // The total leaves no room for stray bytes between frames: 300 frames of ten channels are
    // exactly 12,600 bytes.
    EXPECT_EQ(reader.bytesRead(), kFrames * static_cast<std::size_t>(4 * c.channels + 2));
    EXPECT_EQ(sim.wait(deadlineIn(10s)), 0);
    EXPECT_NE(sim.drainStderr(deadlineIn(1s)).find("sent 300 frames"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Sets, DevSimStream,
                         testing::Values(StreamCase{"counter", 1, "0"}, StreamCase{"counter", 10, "0"},
                                         StreamCase{"hostile", 10, "0"}, StreamCase{"hostile", 3, "200"},
                                         StreamCase{"demo", 10, "0"}, StreamCase{"sine", 7, "0"}),
                         [](const testing::TestParamInfo<StreamCase>& p) {
                             // Test names may hold letters, digits and underscores and must differ
                             // within the suite. Set, channel count and silence together do that,
                             // as in hostile10_silence0 and hostile3_silence200.
                             return std::string(p.param.waves) + std::to_string(p.param.channels) + "_silence" +
                                    p.param.silenceUs;
                         });

// Split, merged and garbage-led frames: what the decoder recovers is still exact and in order.
TEST(DevSimFaults, RecoveredFramesAreExactAndInOrder) {
    constexpr std::size_t kFrames = 200;
    ChildProcess sim({TL_DEVSIM_PATH,
                      "--no-link",
                      "--quiet",
                      "--waves",
                      "counter",
                      "--channels",
                      "5",
                      "--rate",
                      "0",
                      "--silence-us",
                      "300",
                      "--split",
                      "3",
                      "--split-gap-us",
                      "3000",
                      "--merge",
                      "5",
                      "--garbage",
                      "7",
                      "--count",
                      std::to_string(kFrames)});
    const auto path = sim.readStdoutLine(deadlineIn(10s));
    ASSERT_TRUE(path.has_value());
    tl::test::TtyReader reader(*path);
    reader.readFrames(kFrames, deadlineIn(60s)); // ends early when the simulator closes the line
    // Waiting before drainStderr() ensures that the closing report has been written in full.
    ASSERT_EQ(sim.wait(deadlineIn(10s)), 0);
    const std::string report = sim.drainStderr(deadlineIn(1s));
    EXPECT_NE(report.find("sent 200 frames"), std::string::npos) << report;

    // channel 1 of frame f is 10f + 1: it tells which frame arrived
    std::int64_t last = -1;
    for (const auto& f : reader.frames()) {
        ASSERT_EQ(f.bits.size(), 5u);
        // The counter values are small whole numbers, so the conversion is exact: 71 in channel 1
        // gives (71 - 1) / 10 = frame 7.
        const auto first = static_cast<std::int64_t>(std::bit_cast<float>(f.bits[0]));
        const std::int64_t index = (first - 1) / 10;
        // Strictly rising, but not by one: a frame may be lost to the injected faults, while a
        // repeated or reordered one fails. Starting from -1 lets frame 0 pass.
        ASSERT_GT(index, last);
        for (std::uint32_t c = 0; c < 5; ++c) {
            // Checks that the whole frame belongs together: frame 7 must carry 71, 72, 73, 74 and
            // 75, so bytes mixed from two frames do not pass.
            EXPECT_EQ(std::bit_cast<float>(f.bits[c]), static_cast<float>(10 * index + 1 + c));
        }
        last = index;
    }
    // Without a lower bound the loop above would also pass on an empty list; here more than 100 of
    // the 200 frames have to arrive.
    EXPECT_GT(reader.frames().size(), kFrames / 2) << "the decoder recovered few frames";
}

} // namespace
