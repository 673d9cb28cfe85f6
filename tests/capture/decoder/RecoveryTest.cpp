// Frames merged into one block, split over blocks, continuous streams, garbage and channel count changes.

#include "DecoderTestSupport.h"

#include <gtest/gtest.h>

namespace tl::test {
namespace {

// Values whose bytes are neither trailers nor start bytes, so no piece of a frame passes for a frame.
Bytes plainFrame(int channels, int seed = 0) {
    static const float kValues[] = {1.0f, -2.5f, 3.0f, 0.5f, 100.0f, -1.0f, 2.0f, 7.0f, -0.75f, 12.0f, 40.0f};
    std::vector<float> v;
    for (int k = 0; k < channels; ++k) {
        // The seed rotates the table, so neighbouring seeds give different frames. With eleven
        // values, a frame of up to ten channels has no value twice. The seed must not be negative,
        // or the index would be too.
        v.push_back(kValues[(k + seed) % 11]);
    }
    return frameOf(v);
}

// Any bit pattern may come up, NaN included, so these frames are to be compared as bytes, not as
// floats.
Bytes randomFrame(int channels, std::mt19937& rng) {
    std::vector<std::uint32_t> bits;
    for (int k = 0; k < channels; ++k) {
        bits.push_back(static_cast<std::uint32_t>(rng()));
    }
    return frameOfBits(bits);
}

// Two draws in six give a start byte, two the trailer of a frame of one to ten channels (5, 9, up
// to 41), and two any byte.
std::uint8_t hostileByte(std::mt19937& rng) {
    switch (rng() % 6) {
    case 0:
    case 1:
        return frame::kStartByte;
    case 2:
    case 3:
        return static_cast<std::uint8_t>(frame::lengthFor(1 + static_cast<int>(rng() % 10)) - 1); // a trailer
    default:
        return static_cast<std::uint8_t>(rng());
    }
}

// Channel values built to look like markers: start bytes, trailers, NaN and infinity patterns.
Bytes hostileFrame(int channels, std::mt19937& rng) {
    // Besides infinities, NaNs and negative zero, some patterns are markers in byte order:
    // 0x05240924 is sent as 24 09 24 05, two start bytes mixed with the trailers of a two-channel
    // and a one-channel frame.
    static const std::uint32_t kSpecial[] = {0x7F800000u, 0xFF800000u, 0x7FC00000u, 0xFFFFFFFFu, 0x7F800001u,
                                             0x80000000u, 0x24242424u, 0x29252124u, 0x05240924u, 0x00000000u};
    std::vector<std::uint32_t> bits;
    for (int k = 0; k < channels; ++k) {
        std::uint32_t b = 0;
        // About one channel in four takes a whole special pattern; the others are put together
        // byte by byte.
        if (rng() % 4 == 0) {
            b = kSpecial[rng() % 10];
        } else {
            for (int i = 0; i < 4; ++i) {
                b |= std::uint32_t(hostileByte(rng)) << (8 * i);
            }
        }
        bits.push_back(b);
    }
    return frameOfBits(bits);
}

/// Received frames must be sent[lost..] bit-exact and in order, with lost <= maxLost; the final frame may still
/// wait for the bytes after it when the stream ends inside a block run too short to vouch for it.
void expectSuffix(const std::vector<Bytes>& received, const std::vector<Bytes>& sent, std::size_t maxLost) {
    for (std::size_t lost = 0; lost <= maxLost; ++lost) {
        // For each assumed loss, the count must be exactly what remains or one less. Of 600 sent
        // with 2 lost, 598 or 597 received will do. The terms are added rather than subtracted
        // because the sizes are unsigned and could wrap below zero.
        if (received.size() + lost > sent.size() || received.size() + lost + 1 < sent.size()) {
            continue;
        }
        bool same = true;
        for (std::size_t i = 0; i < received.size() && same; ++i) {
            // Compares the raw bytes and also the channels as the receiver's accessor reads them.
            same = received[i] == sent[lost + i] && channelBits(received[i]) == channelBits(sent[lost + i]);
        }
        if (same) {
            return;
        }
    }
    ADD_FAILURE() << "received " << received.size() << " of " << sent.size()
                  << " frames: not the sent frames after at most " << maxLost << " lost ones";
}

// Each decoder is new, so it must find the frame borders inside its first block without any
// earlier frame to go by. The largest block is 24 * 42 = 1008 bytes.
TEST(Merged, SameLengthFramesInOneBlockAreAllAccepted) {
    for (int n : {1, 2, 7, 10}) {
        for (int k : {2, 3, 5, 24}) {
            std::vector<Bytes> frames;
            for (int i = 0; i < k; ++i) {
                frames.push_back(plainFrame(n, i));
            }
            FrameDecoder decoder;
            Collector sink;
            const Bytes block = concat(frames);
            decoder.feed(block.data(), block.size(), sink);
            EXPECT_TRUE(sameFrames(sink.frames, frames)) << "N = " << n << ", k = " << k;
            EXPECT_EQ(decoder.stats().bytesDropped, 0u);
        }
    }
}

TEST(Merged, MixedLengthsInOneBlockOnceLocked) {
    FrameDecoder decoder;
    Collector sink;
    const Bytes first = plainFrame(2);
    // This frame locks the decoder on two channels; the block that follows starts with the same
    // length and then changes to 5, 1 and 10 channels.
    decoder.feed(first.data(), first.size(), sink);
    const std::vector<Bytes> frames{plainFrame(2, 1), plainFrame(5), plainFrame(5, 3), plainFrame(1), plainFrame(10)};
    const Bytes block = concat(frames);
    decoder.feed(block.data(), block.size(), sink);
    // The first received frame is the one used for locking, so it is left out of the comparison.
    EXPECT_TRUE(sameFrames(std::vector<Bytes>(sink.frames.begin() + 1, sink.frames.end()), frames));
    EXPECT_EQ(decoder.stats().resyncs, 0u);
}

TEST(Split, TwoPiecesAtEveryOffset) {
    for (int n : {1, 2, 5, 10}) {
        const Bytes f = plainFrame(n);
        for (std::size_t lead = 0; lead <= 2; ++lead) { // frames before: none (hunting), one, two (locked)
            // The offsets stop short of both ends, so neither piece is empty and the first is
            // never a whole frame.
            for (std::size_t at = 1; at < f.size(); ++at) {
                FrameDecoder decoder;
                Collector sink;
                for (std::size_t i = 0; i < lead; ++i) {
                    decoder.feed(f.data(), f.size(), sink);
                }
                decoder.feed(f.data(), at, sink);
                // Nothing may come out for the first piece. A failure here means that part of a
                // frame passed for a whole one.
                ASSERT_EQ(sink.frames.size(), lead) << "N " << n << " at " << at;
                decoder.feed(f.data() + at, f.size() - at, sink);
                ASSERT_EQ(sink.frames.size(), lead + 1) << "N " << n << " at " << at;
                EXPECT_EQ(sink.frames.back(), f);
                EXPECT_EQ(decoder.stats().bytesDropped, 0u);
            }
        }
    }
}

TEST(Split, ThreePiecesAtEveryPairOfOffsets) {
    for (int n : {1, 3, 10}) {
        const Bytes f = plainFrame(n);
        // Leaves room for b behind a, so all three pieces hold at least one byte. For ten channels
        // this makes 41 * 40 / 2 = 820 pairs.
        for (std::size_t a = 1; a + 1 < f.size(); ++a) {
            for (std::size_t b = a + 1; b < f.size(); ++b) {
                FrameDecoder decoder;
                Collector sink;
                decoder.feed(f.data(), a, sink);
                decoder.feed(f.data() + a, b - a, sink);
                ASSERT_TRUE(sink.frames.empty()) << a << " " << b;
                decoder.feed(f.data() + b, f.size() - b, sink);
                ASSERT_EQ(sink.frames.size(), 1u) << a << " " << b;
                EXPECT_EQ(sink.frames.front(), f);
            }
        }
    }
}

TEST(Split, ByteByByteStream) {
    // One byte per block says nothing about frame ends, so locking and length changes rest on chains of
    // frames, and the last frame waits for the bytes after it.
    std::vector<Bytes> frames;
    for (int n : {1, 4, 10, 2, 7}) {
        for (int i = 0; i < 4; ++i) {
            frames.push_back(plainFrame(n, i));
        }
    }
    const Bytes stream = concat(frames);
    FrameDecoder decoder;
    Collector sink;
    for (std::uint8_t byte : stream) {
        decoder.feed(&byte, 1, sink);
    }
    // Nineteen of the twenty frames are out: a length may still change after the twentieth, so it
    // is held until more bytes confirm it.
    EXPECT_TRUE(sameFrames(sink.frames, std::vector<Bytes>(frames.begin(), frames.end() - 1)));
    // One more frame releases the twentieth and is then held itself, so the received list equals
    // the original twenty.
    const Bytes next = plainFrame(7, 5);
    for (std::uint8_t byte : next) {
        decoder.feed(&byte, 1, sink);
    }
    EXPECT_TRUE(sameFrames(sink.frames, frames));
    EXPECT_EQ(decoder.stats().bytesDropped, 0u);
    EXPECT_EQ(decoder.stats().resyncs, 0u);
}

struct StreamCase {
    std::uint32_t seed;
    std::size_t maxBlock;
};

class Continuous : public ::testing::TestWithParam<StreamCase> {};

// No silence at all: frames back to back, blocks cut anywhere, values that imitate markers.
TEST_P(Continuous, HostileValuesLoseNothingAfterLock) {
    const StreamCase c = GetParam();
    for (int n = 1; n <= frame::kMaxChannels; ++n) {
        // There are at most ten channel counts per seed, so seed * 100 + n never repeats between
        // cases. The standard fixes the output of mt19937, so a failing case can be repeated on
        // another platform.
        std::mt19937 rng(c.seed * 100 + static_cast<std::uint32_t>(n));
        std::vector<Bytes> sent;
        for (int i = 0; i < 600; ++i) {
            sent.push_back(hostileFrame(n, rng));
        }
        const Bytes stream = concat(sent);
        // The first read of a running device is a full one; later reads end anywhere.
        const std::vector<Bytes> blocks = cut(stream, rng, c.maxBlock, 256, 1024);
        FrameDecoder decoder;
        Collector sink;
        feedAll(decoder, blocks, sink);
        SCOPED_TRACE(testing::Message() << "seed " << c.seed << " N " << n);
        // Up to two frames may be lost while the decoder finds its place; from then on a gap, a
        // change or a wrong order fails.
        expectSuffix(sink.frames, sent, 2);
        EXPECT_EQ(decoder.stats().resyncs, 0u);
        EXPECT_TRUE(decoder.locked());
    }
}

TEST_P(Continuous, JoiningMidFrameLosesAtMostTwo) {
    const StreamCase c = GetParam();
    for (int n = 1; n <= frame::kMaxChannels; ++n) {
        std::mt19937 rng(c.seed * 1000 + static_cast<std::uint32_t>(n));
        std::vector<Bytes> sent;
        for (int i = 0; i < 300; ++i) {
            sent.push_back(hostileFrame(n, rng));
        }
        Bytes stream = concat(sent);
        // Takes off between one byte and all but one of the first frame, so the stream always
        // starts inside it: for a 6-byte frame, 1 to 5 bytes.
        const std::size_t skip = 1 + rng() % (sent[0].size() - 1);
        stream.erase(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(skip));
        const std::vector<Bytes> blocks = cut(stream, rng, c.maxBlock, 256, 1024);
        FrameDecoder decoder;
        Collector sink;
        feedAll(decoder, blocks, sink);
        SCOPED_TRACE(testing::Message() << "seed " << c.seed << " N " << n << " skip " << skip);
        // The list still contains the frame that was cut, so that one uses up one of the two
        // allowed losses and at most one whole frame may go with it.
        expectSuffix(sink.frames, sent, 2);
        // Conservation: every byte was delivered in a frame, dropped, or is still buffered (dropped by reset).
        decoder.reset();
        std::size_t delivered = 0;
        for (const Bytes& f : sink.frames) {
            delivered += f.size();
        }
        EXPECT_EQ(delivered + decoder.stats().bytesDropped, stream.size());
    }
}

// The limits 3 and 7 spread a long frame over many blocks, and 3 is below even the shortest frame
// of 6 bytes. The limits of 1024 put many frames into one block.
INSTANTIATE_TEST_SUITE_P(Seeds, Continuous,
                         ::testing::Values(StreamCase{1, 1024}, StreamCase{2, 1024}, StreamCase{3, 1024},
                                           StreamCase{4, 64}, StreamCase{5, 64}, StreamCase{6, 7}, StreamCase{7, 100},
                                           StreamCase{8, 3}));

TEST(Garbage, BetweenFramesOfAContinuousStreamResyncs) {
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        std::mt19937 rng(seed);
        // Seeds 1 to 20 go through the counts 1 to 10 twice: seed 9 gives ten channels and seed 10
        // gives one.
        const int n = 1 + static_cast<int>(seed % 10);
        std::vector<Bytes> before, after;
        for (int i = 0; i < 50; ++i) {
            before.push_back(hostileFrame(n, rng));
            after.push_back(hostileFrame(n, rng));
        }
        Bytes garbage(1 + rng() % 300);
        for (std::uint8_t& g : garbage) {
            g = static_cast<std::uint8_t>(rng());
        }
        const Bytes stream = concat({concat(before), garbage, concat(after)});
        FrameDecoder decoder;
        Collector sink;
        // The block limit grows with the seed, from 51 bytes to 1001, so the garbage meets block
        // borders in different ways.
        feedAll(decoder, cut(stream, rng, 1 + seed * 50, 256, 1024), sink);
        SCOPED_TRACE(testing::Message() << "seed " << seed << " garbage " << garbage.size());
        std::vector<Bytes> sent = before;
        sent.insert(sent.end(), after.begin(), after.end());
        // Stricter than expectSuffix: no frame may be lost on either side of the garbage, and the
        // counters below must show one resync and exactly the garbage bytes dropped.
        EXPECT_TRUE(sameFrames(sink.frames, sent));
        EXPECT_EQ(decoder.stats().resyncs, 1u);
        EXPECT_EQ(decoder.stats().bytesDropped, garbage.size());
        EXPECT_TRUE(decoder.locked());
    }
}

TEST(Garbage, BlocksOfASilenceFramedSenderAreDroppedWhole) {
    std::mt19937 rng(77);
    FrameDecoder decoder;
    Collector sink;
    std::vector<Bytes> sent;
    std::size_t dropped = 0;
    for (int i = 0; i < 200; ++i) {
        // Puts garbage before 29 of the 200 frames. A frame follows even the last piece, so the
        // decoder gets a chance to settle each one before the counters are read.
        if (i % 7 == 3) {
            Bytes garbage(1 + rng() % 1024);
            for (std::uint8_t& g : garbage) {
                g = static_cast<std::uint8_t>(rng());
            }
            garbage[0] = frame::kStartByte; // looks like a frame start
            decoder.feed(garbage.data(), garbage.size(), sink);
            dropped += garbage.size();
        }
        // The channel count changes with each frame, so a decoder cannot get by on expecting the
        // previous length.
        const Bytes f = plainFrame(1 + i % 10, i);
        sent.push_back(f);
        decoder.feed(f.data(), f.size(), sink);
    }
    EXPECT_TRUE(sameFrames(sink.frames, sent));
    EXPECT_EQ(decoder.stats().bytesDropped, dropped);
}

TEST(ChannelCount, ChangesMidStreamWithoutSilence) {
    for (std::uint32_t seed = 1; seed <= 10; ++seed) {
        std::mt19937 rng(seed);
        std::vector<Bytes> sent;
        // The counts go up and down by different steps. The first run is 30 * 14 = 420 bytes, so a
        // first block of up to 1024 bytes may already contain a change.
        for (int n : {3, 10, 1, 7, 2, 10, 6}) {
            for (int i = 0; i < 30; ++i) {
                sent.push_back(randomFrame(n, rng));
            }
        }
        FrameDecoder decoder;
        Collector sink;
        feedAll(decoder, cut(concat(sent), rng, 200, 256, 1024), sink);
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        // A change of length in a clean stream must cost nothing: no frame, no dropped byte and no
        // resync.
        EXPECT_TRUE(sameFrames(sink.frames, sent));
        EXPECT_EQ(decoder.stats().resyncs, 0u);
        EXPECT_EQ(decoder.stats().bytesDropped, 0u);
    }
}

TEST(DeviceReset, PartialFrameThenSilenceFramedFrames) {
    for (int nAfter : {10, 4, 1}) {
        FrameDecoder decoder;
        Collector sink;
        std::vector<Bytes> sent;
        for (int i = 0; i < 5; ++i) {
            sent.push_back(plainFrame(10, i));
            decoder.feed(sent.back().data(), sent.back().size(), sink);
        }
        const Bytes cutShort = plainFrame(10, 9);
        // The decoder now holds 20 bytes of a 42-byte frame. With four channels afterwards, the
        // next frame brings the total to 38, still short of 42, so waiting for the old length
        // would delay that frame.
        decoder.feed(cutShort.data(), 20, sink); // the device reset after 20 bytes
        for (int i = 0; i < 5; ++i) {
            sent.push_back(plainFrame(nAfter, i));
            decoder.feed(sent.back().data(), sent.back().size(), sink);
            // Each frame must come out with its own feed, the first one after the reset included.
            ASSERT_EQ(sink.frames.size(), sent.size()) << "N after " << nAfter << ", frame " << i;
        }
        EXPECT_TRUE(sameFrames(sink.frames, sent));
        EXPECT_EQ(decoder.stats().bytesDropped, 20u);
    }
}

TEST(LargeBlocks, MegabyteBlocksAreProcessedInPieces) {
    std::mt19937 rng(5);
    std::vector<Bytes> sent;
    for (int i = 0; i < 50000; ++i) {
        // The first 25000 frames take 25000 * 42 = 1050000 bytes. After them the channel count
        // rises by one every 2500 frames, from 1 at i = 25000 to 10 at the end.
        sent.push_back(i < 25000 ? hostileFrame(10, rng) : randomFrame(1 + i / 2500 % 10, rng));
    }
    Bytes junk(3000);
    for (std::uint8_t& g : junk) {
        g = static_cast<std::uint8_t>(rng());
    }
    const Bytes stream = concat(sent);
    FrameDecoder decoder;
    Collector sink;
    // The junk is a block of its own, so the decoder may enter the long stream still holding some
    // of it as an unfinished frame.
    decoder.feed(junk.data(), junk.size(), sink);
    decoder.feed(stream.data(), stream.size(), sink);
    // After the junk, up to two frames may be lost at the start; the rest of the roughly 1.65
    // million bytes must come through in order.
    expectSuffix(sink.frames, sent, 2);
}

} // namespace
} // namespace tl::test
