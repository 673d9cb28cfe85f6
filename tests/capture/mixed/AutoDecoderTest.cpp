// The automatic format: frames win when they chain, text lines otherwise; chosen again after a reset; nothing
// found before the choice is lost.

#include "AutoDecoder.h"
#include "DecoderTestSupport.h"
#include "EventSink.h"

#include <gtest/gtest.h>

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
    {"TextWithoutNumbersDecidesNothing", {text("menu\r\n1 run\r\n2 stop\r\n")}, Choice::Undecided, {}},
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
    EXPECT_FALSE(sink.textLines.empty()) << "the console gets the text once the bound is passed";
}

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
