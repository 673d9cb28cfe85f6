// Frames written by the device module reach the desktop decoder bit-exactly.
#include "FrameDecoder.h"
#include "FrameFormat.h"
#include "Tracelynx_DP.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <vector>

namespace {

// Zeros, infinities, NaNs and denormals, which a float comparison or conversion could blur, mixed
// with words built from the start byte 0x24 and trailer values such as 0x29 = 41, the one of a
// ten-channel frame.
constexpr std::array<std::uint32_t, 16> kHostile = {
    0x00000000u, 0x80000000u, 0x00000001u, 0x807FFFFFu, 0x00800000u, 0x7F800000u, 0xFF800000u, 0x7FC00000u,
    0x7F800001u, 0xFFFFFFFFu, 0x7FA5A5A5u, 0x24242424u, 0x29211D05u, 0x09050D11u, 0x00000024u, 0x24000000u,
};

// Values are kept as bits because a NaN never equals itself and -0 equals +0 as floats.
struct Frame {
    std::uint16_t length = 0;
    std::vector<std::uint32_t> bits;
};

struct CollectingSink : tl::FrameSink {
    std::vector<Frame> frames;
    void onFrame(const std::uint8_t* frame, std::uint16_t length) override {
        Frame f{length, {}};
        // The decoder side counts channels from 0, the device module from 1.
        for (int k = 0; k < tl::frame::channelsFor(length); ++k) {
            f.bits.push_back(std::bit_cast<std::uint32_t>(tl::frame::channelValue(frame, k)));
        }
        frames.push_back(std::move(f));
    }
};

/// Builds a frame of n channels the way firmware does; the bit patterns are a rotation of kHostile.
std::vector<std::uint32_t> buildFrame(int n, int rotation) {
    std::vector<std::uint32_t> bits;
    for (int c = 1; c <= n; ++c) {
        // The index wraps: rotation 15 and channel 1 give 16 % 16 = 0, the first pattern.
        bits.push_back(kHostile[static_cast<std::size_t>(rotation + c) % kHostile.size()]);
        Tracelynx_Get_Channel_Data(std::bit_cast<float>(bits.back()), static_cast<std::uint8_t>(c));
    }
    // Comes after the stores, since the trailer takes the first byte of the next channel's slot.
    EXPECT_EQ(Tracelynx_Data_Generate(static_cast<std::uint8_t>(n)), tl::frame::lengthFor(n));
    return bits;
}

class DpRoundTrip : public testing::TestWithParam<int> {};

// The sixteen rotations put each pattern into each channel once; a fresh decoder per rotation
// keeps them independent.
TEST_P(DpRoundTrip, EveryRotationOfHostilePatternsDecodesBitExactly) {
    const int n = GetParam();
    const auto length = tl::frame::lengthFor(n);
    for (int rotation = 0; rotation < static_cast<int>(kHostile.size()); ++rotation) {
        const auto bits = buildFrame(n, rotation);
        ASSERT_TRUE(tl::frame::isFrame(Tracelynx_OutPut_Buffer, length));
        tl::FrameDecoder decoder;
        CollectingSink sink;
        decoder.feed(Tracelynx_OutPut_Buffer, length, sink);
        // Fatal, because frames[0] is read next.
        ASSERT_EQ(sink.frames.size(), 1u) << "rotation " << rotation;
        EXPECT_EQ(sink.frames[0].length, length);
        EXPECT_EQ(sink.frames[0].bits, bits) << "rotation " << rotation;
    }
}

// Range excludes its end, so n runs from 1 to 10.
INSTANTIATE_TEST_SUITE_P(Channels, DpRoundTrip, testing::Range(1, 11));

// A sender that changes its channel count between silence-separated frames: one decoder, one block each.
TEST(DpRoundTripSequence, ChangingChannelCountsThroughOneDecoder) {
    tl::FrameDecoder decoder;
    CollectingSink sink;
    std::vector<std::vector<std::uint32_t>> sent;
    for (int round = 0; round < 3; ++round) {
        for (int n : {10, 1, 5, 2, 9, 3, 8, 4, 7, 6}) {
            // The rotation differs by 5 between rounds, so a channel count comes back with other
            // values.
            sent.push_back(buildFrame(n, round * 5 + n));
            decoder.feed(Tracelynx_OutPut_Buffer, tl::frame::lengthFor(n), sink);
        }
    }
    ASSERT_EQ(sink.frames.size(), sent.size());
    for (std::size_t i = 0; i < sent.size(); ++i) {
        EXPECT_EQ(sink.frames[i].bits, sent[i]) << "frame " << i;
    }
}

} // namespace
