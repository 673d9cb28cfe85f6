// What a sink reads from the decoder's counters while a frame is handed to it: the capture marks a gap before a
// sample when bytes were dropped since the one before, so the counters must be current at every frame.

#include "DecoderTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

namespace tl::test {
namespace {

struct CounterCase {
    std::string name;
    bool textLines;
    std::size_t readSize; ///< 0: every frame and the garbage a block of its own
};

void PrintTo(const CounterCase& c, std::ostream* os) {
    *os << c.name;
}

/// Records each frame and the decoder's counters at it.
struct CounterReader final : FrameSink {
    explicit CounterReader(const FrameDecoder& read) : decoder(read) {}
    void onFrame(const std::uint8_t* f, std::uint16_t length) override {
        frames.emplace_back(f, f + length);
        accepted.push_back(decoder.stats().framesAccepted);
        dropped.push_back(decoder.stats().bytesDropped);
    }
    const FrameDecoder& decoder;
    std::vector<Bytes> frames;
    std::vector<std::uint64_t> accepted;
    std::vector<std::uint64_t> dropped;
};

class SinkCounters : public ::testing::TestWithParam<CounterCase> {};

TEST_P(SinkCounters, AreCurrentAtEveryFrame) {
    const CounterCase& c = GetParam();
    constexpr std::size_t kBefore = 60; // frames before the garbage; as many after it
    constexpr std::size_t kGarbage = 13;
    std::mt19937 rng(5);
    std::vector<Bytes> sent;
    std::vector<Bytes> pieces;
    for (std::size_t i = 0; i < 2 * kBefore; ++i) {
        std::vector<float> values;
        for (int k = 0; k < 10; ++k) {
            values.push_back(static_cast<float>(rng() % 1000) * 0.25f);
        }
        sent.push_back(frameOf(values));
        pieces.push_back(sent.back());
        if (i + 1 == kBefore) {
            pieces.push_back(Bytes(kGarbage, 0x01)); // neither a start byte nor text
        }
    }
    std::vector<Bytes> blocks = pieces;
    if (c.readSize != 0) {
        const Bytes stream = concat(pieces);
        blocks.clear();
        for (std::size_t at = 0; at < stream.size(); at += c.readSize) {
            const std::size_t n = std::min(c.readSize, stream.size() - at);
            blocks.emplace_back(stream.begin() + static_cast<std::ptrdiff_t>(at),
                                stream.begin() + static_cast<std::ptrdiff_t>(at + n));
        }
    }
    FrameDecoder decoder;
    decoder.setTextLines(c.textLines);
    CounterReader sink(decoder);
    feedAll(decoder, blocks, sink);

    ASSERT_GE(sink.frames.size(), 2 * kBefore - 1) << "at most the frame touching the garbage lost";
    for (std::size_t i = 0; i < sink.frames.size(); ++i) {
        ASSERT_EQ(sink.accepted[i], i + 1) << "frame " << i;
        const auto sentAt = std::find(sent.begin(), sent.end(), sink.frames[i]) - sent.begin();
        if (sentAt + 1 < static_cast<std::ptrdiff_t>(kBefore)) {
            EXPECT_EQ(sink.dropped[i], 0u) << "frame " << sentAt << " before the garbage";
        } else if (sentAt > static_cast<std::ptrdiff_t>(kBefore)) {
            EXPECT_GE(sink.dropped[i], kGarbage) << "frame " << sentAt << " after the garbage";
        }
    }
    EXPECT_EQ(sink.dropped.back(), decoder.stats().bytesDropped);
}

INSTANTIATE_TEST_SUITE_P(Reads, SinkCounters,
                         ::testing::Values(CounterCase{"Blocks1024", false, 1024},
                                           CounterCase{"Blocks1024TextLines", true, 1024},
                                           CounterCase{"Reads7", false, 7}, CounterCase{"Reads7TextLines", true, 7},
                                           CounterCase{"BlockPerFrame", false, 0},
                                           CounterCase{"BlockPerFrameTextLines", true, 0}),
                         [](const ::testing::TestParamInfo<CounterCase>& p) { return p.param.name; });

} // namespace
} // namespace tl::test
