/*
 * Builds frames byte by byte, cuts or joins them into blocks, feeds the blocks to a FrameDecoder
 * and records what comes out. A test usually makes a list of frames, joins it with concat, splits
 * it with cut, runs feedAll and compares the Collector's list with what was sent. The builders
 * work out the trailer themselves instead of asking the decoder's code, so a test does not check
 * that code against itself. Randomness comes from the caller's generator, so a fixed seed repeats
 * a run.
 */
#pragma once
// Frame builders, sinks and stream cutters shared by the decoder tests.

#include "FrameDecoder.h"
#include "FrameFormat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace tl::test {

using Bytes = std::vector<std::uint8_t>;

inline std::uint32_t bitsOf(float v) {
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

/// A frame carrying the given channel bit patterns.
inline Bytes frameOfBits(const std::vector<std::uint32_t>& channels) {
    Bytes f{frame::kStartByte};
    for (std::uint32_t bits : channels) {
        for (int i = 0; i < 4; ++i) {
            // Lowest byte first: 0x3F800000 goes out as 00 00 80 3F.
            f.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
        }
    }
    // The size is taken before the push, so the trailer is the frame length minus one: one channel
    // gives 1 + 4 = 5.
    f.push_back(static_cast<std::uint8_t>(f.size()));
    return f;
}

inline Bytes frameOf(const std::vector<float>& channels) {
    std::vector<std::uint32_t> bits;
    for (float v : channels) {
        bits.push_back(bitsOf(v));
    }
    return frameOfBits(bits);
}

/// Channel bit patterns of a decoded frame, read through the receiver's own accessor.
inline std::vector<std::uint32_t> channelBits(const Bytes& f) {
    std::vector<std::uint32_t> bits;
    for (int k = 0; k < frame::channelsFor(f.size()); ++k) {
        bits.push_back(bitsOf(frame::channelValue(f.data(), k)));
    }
    return bits;
}

// Copies the bytes of each frame, so the list stays valid whatever the decoder later does with its
// buffer.
struct Collector final : FrameSink {
    std::vector<Bytes> frames;
    void onFrame(const std::uint8_t* f, std::uint16_t length) override { frames.emplace_back(f, f + length); }
};

// Keeps totals alone, for runs too long to store their frames.
struct Counter final : FrameSink {
    std::uint64_t frames = 0;
    std::uint64_t bytes = 0;
    void onFrame(const std::uint8_t*, std::uint16_t length) override {
        ++frames;
        bytes += length;
    }
};

/// Frame lists compared by count, then by the first frame that differs (gtest would print every byte).
inline ::testing::AssertionResult sameFrames(const std::vector<Bytes>& got, const std::vector<Bytes>& want) {
    // The common part is compared first, so a lost frame in the middle is reported at the place
    // where the lists part, not merely as a wrong count.
    for (std::size_t i = 0; i < std::min(got.size(), want.size()); ++i) {
        if (got[i] != want[i]) {
            return ::testing::AssertionFailure()
                   << "frame " << i << " of " << want.size() << " differs: got " << got[i].size() << " bytes, want "
                   << want[i].size() << " (" << got.size() << " frames received)";
        }
    }
    if (got.size() != want.size()) {
        return ::testing::AssertionFailure() << "got " << got.size() << " frames, want " << want.size();
    }
    return ::testing::AssertionSuccess();
}

inline Bytes concat(const std::vector<Bytes>& parts) {
    Bytes all;
    for (const Bytes& p : parts) {
        all.insert(all.end(), p.begin(), p.end());
    }
    return all;
}

/// Cuts a stream into blocks; the first block has firstMin..firstMax bytes, the others 1..maxBlock.
inline std::vector<Bytes> cut(const Bytes& stream, std::mt19937& rng, std::size_t maxBlock, std::size_t firstMin = 1,
                              std::size_t firstMax = 0) {
    std::vector<Bytes> blocks;
    std::size_t at = 0;
    while (at < stream.size()) {
        // maxBlock must be at least 1. A firstMax of 0 leaves the first block under the common
        // rule; otherwise firstMin must not exceed it.
        std::size_t n = 1 + rng() % maxBlock;
        if (blocks.empty() && firstMax != 0) {
            n = firstMin + rng() % (firstMax - firstMin + 1);
        }
        // The last block takes what is left, so joining the blocks gives the stream back.
        n = std::min(n, stream.size() - at);
        blocks.emplace_back(stream.begin() + static_cast<std::ptrdiff_t>(at),
                            stream.begin() + static_cast<std::ptrdiff_t>(at + n));
        at += n;
    }
    return blocks;
}

inline void feedAll(FrameDecoder& decoder, const std::vector<Bytes>& blocks, FrameSink& sink) {
    for (const Bytes& b : blocks) {
        decoder.feed(b.data(), b.size(), sink);
    }
}

inline std::vector<Bytes> decode(const std::vector<Bytes>& blocks) {
    FrameDecoder decoder;
    Collector sink;
    feedAll(decoder, blocks, sink);
    return sink.frames;
}

} // namespace tl::test
