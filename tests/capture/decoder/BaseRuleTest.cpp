// A block that is exactly one frame: the decoder accepts what the one-block-one-frame rule accepts.

#include "DecoderTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace tl::test {
namespace {

struct BaseCase {
    std::string name;
    Bytes block;
    bool accepted;
    std::vector<std::uint32_t> channels; ///< expected bit patterns of channels 1..min(N, 10)
    int channelCount;                    ///< expected N of the accepted frame
};

// Values run 1.5, 3.0 up to 15.0, the same series that baseCases() turns into tenBits. No two
// channels are equal, so a swapped or shifted channel shows in the comparison. The frame is 1 + 4
// * 10 + 1 = 42 bytes long.
Bytes tenChannelFrame() {
    std::vector<float> v;
    for (int k = 1; k <= 10; ++k) {
        v.push_back(static_cast<float>(k) * 1.5f);
    }
    return frameOf(v);
}

// Builds a zero-filled block whose ends look right for its length, whether or not the length
// itself is a possible frame. The length must be at least 1, since the first and last bytes are
// written unconditionally.
Bytes blockWithTrailer(std::size_t length, std::uint8_t first) {
    Bytes b(length, 0x00);
    b[0] = first;
    b[length - 1] = static_cast<std::uint8_t>(length - 1);
    return b;
}

std::vector<BaseCase> baseCases() {
    std::vector<std::uint32_t> tenBits;
    for (int k = 1; k <= 10; ++k) {
        tenBits.push_back(bitsOf(static_cast<float>(k) * 1.5f));
    }
    // A frame of N channels takes 4 * N + 2 bytes: 46 is eleven channels and 254 is sixty-three,
    // the largest count whose trailer still fits a byte.
    Bytes eleven = blockWithTrailer(46, 0x24);
    Bytes sixtyThree = blockWithTrailer(254, 0x24);
    Bytes over256 = blockWithTrailer(258, 0x24); // the trailer 257 does not fit a byte: it wraps to 1
    // The rejected rows mostly break one condition each. The 8-byte block has a good start byte
    // and the matching trailer 7, but 8 - 2 = 6 bytes do not divide into floats. The names become
    // part of the test names, so they must be unique and hold only letters, digits and
    // underscores.
    return {
        {"OneChannel", {0x24, 0x00, 0x00, 0x80, 0x3F, 0x05}, true, {0x3F800000u}, 1},
        {"TwoChannels",
         {0x24, 0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x20, 0xC0, 0x09},
         true,
         {bitsOf(1.0f), bitsOf(-2.5f)},
         2},
        {"TenChannels", tenChannelFrame(), true, tenBits, 10},
        {"ElevenChannelsFirstTenUsed", eleven, true, std::vector<std::uint32_t>(10, 0u), 11},
        {"SixtyThreeChannels", sixtyThree, true, std::vector<std::uint32_t>(10, 0u), 63},
        {"StartByteValues", frameOfBits({0x24242424u, 0x49742400u}), true, {0x24242424u, bitsOf(1e6f)}, 2},
        {"FiveBytesWithStart", {0x24, 0x00, 0x00, 0x80, 0x3F}, false, {}, 0},
        {"FirstByteNotStart", {0x25, 0x00, 0x00, 0x80, 0x3F, 0x05}, false, {}, 0},
        {"TrailerAgreesButNotWholeFloats", blockWithTrailer(8, 0x24), false, {}, 0},
        {"TrailerOneShort", {0x24, 0x00, 0x00, 0x80, 0x3F, 0x04}, false, {}, 0},
        {"Block258", over256, false, {}, 0},
    };
}

// The parameterized rows run as the suite Table/BaseRule. The plain TEST(BaseRule, ...) cases
// below do not use this fixture and have no parameter to read.
class BaseRule : public ::testing::TestWithParam<BaseCase> {};

// Holds the stateless rule and a fresh decoder to the same expected decision, so the two cannot
// drift apart unnoticed.
TEST_P(BaseRule, SingleBlockDecision) {
    const BaseCase& c = GetParam();
    EXPECT_EQ(frame::isFrame(c.block.data(), c.block.size()), c.accepted);

    FrameDecoder decoder;
    Collector sink;
    decoder.feed(c.block.data(), c.block.size(), sink);
    // An ASSERT, because front() below needs a frame to exist.
    ASSERT_EQ(sink.frames.size(), c.accepted ? 1u : 0u);
    EXPECT_EQ(decoder.stats().framesAccepted, sink.frames.size());
    EXPECT_EQ(decoder.stats().blocks, 1u);
    // A refused block that begins with a start byte may still be buffered as an unfinished frame,
    // so the dropped bytes are not compared for refused rows.
    if (!c.accepted) {
        return;
    }
    const Bytes& f = sink.frames.front();
    EXPECT_EQ(f, c.block);
    EXPECT_EQ(frame::channelsFor(f.size()), c.channelCount);
    std::vector<std::uint32_t> used = channelBits(f);
    // Eleven channels give eleven patterns, which are cut to the ten the table lists. The min
    // keeps resize from padding a shorter frame with zeros that were never received.
    used.resize(std::min<std::size_t>(used.size(), frame::kMaxChannels));
    EXPECT_EQ(used, c.channels);
    EXPECT_EQ(decoder.stats().bytesDropped, 0u);
}

INSTANTIATE_TEST_SUITE_P(Table, BaseRule, ::testing::ValuesIn(baseCases()),
                         [](const ::testing::TestParamInfo<BaseCase>& p) { return p.param.name; });

// This is the OneChannel block with its first byte changed. No byte in it is 0x24, so nothing can
// be kept as a possible start and all six bytes count as dropped without a reset.
TEST(BaseRule, BlockWithoutStartByteIsDroppedAndCounted) {
    FrameDecoder decoder;
    Collector sink;
    const Bytes block{0x25, 0x00, 0x00, 0x80, 0x3F, 0x05};
    decoder.feed(block.data(), block.size(), sink);
    EXPECT_TRUE(sink.frames.empty());
    EXPECT_EQ(decoder.stats().bytesDropped, 6u);
    EXPECT_FALSE(decoder.locked());
}

TEST(BaseRule, Block258IsDroppedWhatever) {
    // Trailer candidates 257 & 0xFF and 258 & 0xFF: neither lets a 258-byte block through.
    for (std::uint8_t last : {std::uint8_t{1}, std::uint8_t{2}, std::uint8_t{255}}) {
        // 258 - 2 = 256 bytes would be 64 whole floats, so neither the start byte nor the payload
        // size rules the block out: the refusal has to come from the length.
        Bytes b(258, 0x00);
        b[0] = 0x24;
        b[257] = last;
        FrameDecoder decoder;
        Collector sink;
        decoder.feed(b.data(), b.size(), sink);
        EXPECT_TRUE(sink.frames.empty()) << int(last);
        EXPECT_EQ(decoder.stats().bytesDropped, 258u);
    }
}

TEST(BaseRule, EveryBlockOfASilenceFramedSenderIsAcceptedAtOnce) {
    // One frame per block, channel counts changing both ways: each block is delivered by its own feed.
    FrameDecoder decoder;
    Collector sink;
    // Holds repeats, rises and falls, and the counts 11 and 63, which are above the ten channels a
    // sample uses but still make valid frames.
    const int counts[] = {1, 1, 3, 10, 10, 2, 2, 2, 10, 1, 11, 11, 5, 63, 4, 4, 4};
    std::size_t expected = 0;
    for (int n : counts) {
        std::vector<float> v;
        for (int k = 0; k < n; ++k) {
            // Frame i takes the numbers from 64 * i upwards, and no frame has more than 63
            // channels, so no value occurs twice: channel 0 of frame 2 is 0.25 * 128 = 32.
            // Quarters of such small integers are exact in a float.
            v.push_back(0.25f * static_cast<float>(expected * 64 + static_cast<std::size_t>(k)));
        }
        const Bytes f = frameOf(v);
        decoder.feed(f.data(), f.size(), sink);
        ++expected;
        // Checked after each feed, so a frame that came out late, with the next block, would fail
        // here.
        ASSERT_EQ(sink.frames.size(), expected) << "N = " << n;
        EXPECT_EQ(sink.frames.back(), f);
    }
    EXPECT_EQ(decoder.stats().bytesDropped, 0u);
    EXPECT_EQ(decoder.stats().resyncs, 0u);
}

TEST(BaseRule, AWholeBlockFrameIsNotHeldBackByAnUnfinishedStart) {
    // The first block could still begin a long frame, but the third is a frame by itself: it is taken at once.
    FrameDecoder decoder;
    Collector sink;
    // Joined, these ten bytes rule out the short frames that could begin at the 0x24: offset 5
    // holds 0x33 instead of the trailer 5, and offset 9 holds 0x77 instead of 9. A frame of 14
    // bytes or more remains possible, so the decoder has a reason to wait.
    const Bytes blocks[] = {{0x24, 0x00, 0x01}, {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77}};
    for (const Bytes& b : blocks) {
        decoder.feed(b.data(), b.size(), sink);
    }
    EXPECT_TRUE(sink.frames.empty());
    const Bytes f = frameOf({1.0f});
    decoder.feed(f.data(), f.size(), sink);
    ASSERT_EQ(sink.frames.size(), 1u);
    EXPECT_EQ(sink.frames.front(), f);
    EXPECT_EQ(decoder.stats().bytesDropped, 10u);
}

// The same garbage as in the test before, but met by a decoder that has already accepted five
// frames of one length.
TEST(BaseRule, GarbageWithAStartByteDoesNotHoldBackTheNextFrames) {
    FrameDecoder decoder;
    Collector sink;
    for (int i = 0; i < 5; ++i) {
        const Bytes f = frameOf({static_cast<float>(i)});
        decoder.feed(f.data(), f.size(), sink);
    }
    const Bytes blocks[] = {{0x24, 0x00, 0x01}, {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77}};
    for (const Bytes& b : blocks) {
        decoder.feed(b.data(), b.size(), sink);
    }
    for (int i = 0; i < 5; ++i) {
        // Values from 100 upwards differ from the 0 to 4 sent before the garbage, so an old frame
        // delivered again would not match.
        const Bytes f = frameOf({100.0f + static_cast<float>(i)});
        decoder.feed(f.data(), f.size(), sink);
        // Five frames came before the garbage, so after the feed with index i the total is 5 + i +
        // 1.
        ASSERT_EQ(sink.frames.size(), 6u + static_cast<std::size_t>(i));
        EXPECT_EQ(sink.frames.back(), f);
    }
    EXPECT_EQ(decoder.stats().bytesDropped, 10u);
}

TEST(BaseRule, ResetForgetsBufferedBytesAndKeepsCounters) {
    FrameDecoder decoder;
    Collector sink;
    const Bytes f = frameOf({1.0f, 2.0f});
    decoder.feed(f.data(), f.size(), sink);
    // Four of the frame's ten bytes stay buffered, and the decoder is still locked from the whole
    // frame before them.
    decoder.feed(f.data(), 4, sink);
    EXPECT_TRUE(decoder.locked());
    decoder.reset();
    EXPECT_FALSE(decoder.locked());
    // The rest of the frame cut by the reset is garbage now; the next whole frame is taken.
    decoder.feed(f.data() + 4, f.size() - 4, sink);
    decoder.feed(f.data(), f.size(), sink);
    ASSERT_EQ(sink.frames.size(), 2u);
    EXPECT_EQ(decoder.stats().framesAccepted, 2u);
    EXPECT_EQ(decoder.stats().blocks, 4u);
    // The reset counts the 4 buffered bytes as dropped, and the 6 bytes of the tail, which contain
    // no start byte, follow: 4 + 6 is one frame's length. The four blocks are the four feed calls;
    // reset() adds none.
    EXPECT_EQ(decoder.stats().bytesDropped, f.size());
    // Counters are cleared by their own call, which is why the values above survived reset().
    decoder.resetStats();
    EXPECT_EQ(decoder.stats().framesAccepted, 0u);
    EXPECT_EQ(decoder.stats().blocks, 0u);
}

} // namespace
} // namespace tl::test
