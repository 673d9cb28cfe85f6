// The automatic format: frames win when they chain, text lines otherwise; chosen again after a reset; nothing
// found before the choice is lost.

#include "AutoDecoder.h"
#include "DecoderTestSupport.h"
#include "EventSink.h"

#include <gtest/gtest.h>

#include <random>

#include <string>
#include <vector>

namespace tl::test {
namespace {

using Choice = AutoDecoder::Choice;
using Events = std::vector<std::string>;

Bytes text(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

Bytes framesOf(int count, float first) {
    std::vector<Bytes> frames;
    for (int i = 0; i < count; ++i) {
        frames.push_back(frameOf({first + static_cast<float>(i), -1.0f}));
    }
    return concat(frames);
}

struct Row {
    const char* name;
    std::vector<Bytes> blocks;
    Choice choice;
    Events firstEvents; ///< the start of what is handed on
};

void PrintTo(const Row& r, std::ostream* os) {
    *os << r.name;
}

class Auto : public ::testing::TestWithParam<Row> {};

TEST_P(Auto, ChoosesAndHandsOnWhatCameBefore) {
    const Row& r = GetParam();
    AutoDecoder decoder;
    EventSink sink;
    for (const Bytes& b : r.blocks) {
        decoder.feed(b.data(), b.size(), sink);
    }
    EXPECT_EQ(decoder.choice(), r.choice);
    ASSERT_GE(sink.events.size(), r.firstEvents.size());
    EXPECT_EQ(Events(sink.events.begin(), sink.events.begin() + static_cast<std::ptrdiff_t>(r.firstEvents.size())),
              r.firstEvents);
    EXPECT_EQ(decoder.counters().samples, sink.samples);
    EXPECT_EQ(decoder.counters().textLines, sink.textLines.size());
}

const Row kRows[] = {
    {"FramesChain", {framesOf(8, 1.0f)}, Choice::Frames, {"1 -1", "2 -1", "3 -1", "4 -1"}},
    {"FramesOneByteAtATime",
     [] {
         std::vector<Bytes> bytes;
         for (std::uint8_t b : framesOf(8, 1.0f)) {
             bytes.push_back({b});
         }
         return bytes;
     }(),
     Choice::Frames,
     {"1 -1", "2 -1", "3 -1"}},
    {"NumberLines", {text("1,2\r\n3,4\r\n5,6\r\n7,8\r\n")}, Choice::Text, {"1 2", "3 4", "5 6", "7 8"}},
    {"BootTextThenNumberLines",
     {text("boot ok\r\n"), text("temp:1 rpm:2\r\n"), text("temp:3 rpm:4\r\ntemp:5 rpm:6\r\n")},
     Choice::Text,
     {"text: boot ok", "name 1 temp", "name 2 rpm", "1 2", "3 4", "5 6"}},
    {"BootTextThenFrames",
     {text("boot ok\r\n"), framesOf(6, 1.0f)},
     Choice::Frames,
     {"text: boot ok", "1 -1", "2 -1", "3 -1"}},
    {"FramesWithTextBetween",
     {concat({framesOf(3, 1.0f), text("assert x\r\n"), framesOf(4, 4.0f)})},
     Choice::Frames,
     {"1 -1", "2 -1", "3 -1", "text: assert x", "4 -1"}},
    // Nothing decided, and the lines reach the console all the same.
    {"TextWithoutNumbersDecidesNothing",
     {text("menu\r\n1 run\r\n2 stop\r\n")},
     Choice::Undecided,
     {"text: menu", "text: 1 run", "text: 2 stop"}},
    // A sender that writes one frame per block is taken at its first frame, as the frame format takes it.
    {"OneBinaryFrameInABlockOfItsOwn", {frameOf({1.0f, 2.0f})}, Choice::Frames, {"1 2"}},
    // A printed line cut where it happens to pass for a frame ("$" ... CR, 14 bytes) is no proof.
    {"APrintableBlockThatPassesForAFrame", {text("$GP,1.5,2.500\r")}, Choice::Undecided, {}},
};

INSTANTIATE_TEST_SUITE_P(Streams, Auto, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& p) { return p.param.name; });

TEST(AutoReset, ChoosesAgainAfterAReconnect) {
    AutoDecoder decoder;
    EventSink sink;
    const Bytes frames = framesOf(8, 1.0f);
    decoder.feed(frames.data(), frames.size(), sink);
    ASSERT_EQ(decoder.choice(), Choice::Frames);
    decoder.reset();
    EXPECT_EQ(decoder.choice(), Choice::Undecided);
    sink.events.clear();
    const Bytes lines = text("10 20\n30 40\n50 60\n");
    decoder.feed(lines.data(), lines.size(), sink);
    EXPECT_EQ(decoder.choice(), Choice::Text);
    EXPECT_EQ(sink.events, (Events{"10 20", "30 40", "50 60"}));
}

TEST(AutoReset, AChosenFormatStaysUntilReset) {
    AutoDecoder decoder;
    EventSink sink;
    const Bytes lines = text("1\n2\n3\n");
    decoder.feed(lines.data(), lines.size(), sink);
    ASSERT_EQ(decoder.choice(), Choice::Text);
    const Bytes frames = framesOf(8, 1.0f);
    decoder.feed(frames.data(), frames.size(), sink);
    EXPECT_EQ(decoder.choice(), Choice::Text);
    EXPECT_EQ(sink.samples, 3u) << "binary frames on a text link are no samples";
}

TEST(AutoUndecided, HeldBackOnlyUpToABound) {
    AutoDecoder decoder;
    EventSink sink;
    const Bytes menu = text("menu line\r\n");
    for (std::uint64_t fed = 0; fed <= AutoDecoder::kMaxUndecidedBytes; fed += menu.size()) {
        decoder.feed(menu.data(), menu.size(), sink);
    }
    EXPECT_NE(decoder.choice(), Choice::Undecided);
    EXPECT_EQ(sink.textLines.size(), (AutoDecoder::kMaxUndecidedBytes + menu.size()) / menu.size())
        << "every line reached the console once";
}

/// Frames a decoder handed on, whole.
struct FrameBytesSink final : DecodeSink {
    std::vector<Bytes> frames;
    bool takesFrames() const override { return true; }
    void onFrame(const std::uint8_t* f, std::uint16_t length) override { frames.emplace_back(f, f + length); }
    void onSample(std::span<const float>) override {}
};

/// Seeded streams of chaining frames whose values imitate the markers: one constant channel that forms a shifted
/// chain (10.2601 = 00 29 24 41), start and trailer bytes in the values, random bits; cut anywhere or one frame a
/// block; a channel count that changes midway.
std::vector<Bytes> chainingStream(std::uint32_t seed) {
    std::mt19937 rng(seed);
    const int channels = 1 + static_cast<int>(rng() % 10);
    const int shifted = static_cast<int>(rng() % static_cast<std::uint32_t>(channels));
    std::vector<Bytes> frames;
    for (int i = 0; i < 600; ++i) {
        const int n = i < 300 || seed % 3 != 0 ? channels : 1 + (channels % 10);
        std::vector<std::uint32_t> bits;
        for (int c = 0; c < n; ++c) {
            const std::uint32_t kind = rng() % 4;
            bits.push_back(c == shifted ? bitsOf(10.2601f)
                           : kind == 0  ? 0x24242424u
                           : kind == 1  ? static_cast<std::uint32_t>(4 * n + 1) * 0x01010101u
                                        : static_cast<std::uint32_t>(rng()));
        }
        frames.push_back(frameOfBits(bits));
    }
    if (seed % 2 == 0) {
        return frames; // one frame per block
    }
    return cut(concat(frames), rng, 1 + rng() % 200);
}

class AutoLikeFrames : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(AutoLikeFrames, HandsOnExactlyTheFramesOfTheFrameFormat) {
    const std::vector<Bytes> blocks = chainingStream(GetParam());
    FrameDecoder frames;
    Collector want;
    feedAll(frames, blocks, want);
    AutoDecoder decoder;
    FrameBytesSink got;
    for (const Bytes& b : blocks) {
        decoder.feed(b.data(), b.size(), got);
    }
    ASSERT_EQ(decoder.choice(), Choice::Frames);
    EXPECT_TRUE(sameFrames(got.frames, want.frames));
    EXPECT_EQ(decoder.counters().resyncs, frames.stats().resyncs);
    EXPECT_EQ(decoder.counters().bytesDropped, frames.stats().bytesDropped);
}

INSTANTIATE_TEST_SUITE_P(Seeds, AutoLikeFrames, ::testing::Range(std::uint32_t{1}, std::uint32_t{41}));

/// A sink that makes its samples from whole frames, as the main window does.
struct FrameTakingSink final : EventSink {
    bool takesFrames() const override { return true; }
};

TEST(AutoFrameTakingSink, FramesAreHandedOnceAsFramesNotAlsoAsSamples) {
    AutoDecoder decoder;
    FrameTakingSink sink;
    sink.recordFrames = true;
    const Bytes stream = concat({text("boot ok\r\n"), framesOf(6, 1.0f)});
    decoder.feed(stream.data(), stream.size(), sink);
    ASSERT_EQ(decoder.choice(), Choice::Frames);
    EXPECT_EQ(sink.samples, 0u);
    ASSERT_GE(sink.frames, 4u);
    EXPECT_EQ(sink.events.front(), "text: boot ok");
    EXPECT_EQ(sink.events[1], "frame 10");
    const Bytes more = framesOf(4, 7.0f);
    decoder.feed(more.data(), more.size(), sink);
    EXPECT_EQ(sink.samples, 0u) << "after the choice too";
    EXPECT_EQ(decoder.counters().samples, sink.frames);
}

} // namespace
} // namespace tl::test
