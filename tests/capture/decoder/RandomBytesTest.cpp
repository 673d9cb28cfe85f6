// Garbage must not pass for frames more readily than under the one-block-one-frame rule.

#include "DecoderTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace tl::test {
namespace {

// Gives the same random blocks to the stateless rule and to the decoder. The decoder may also join
// bytes across blocks, which gives garbage more chances to look like a frame; the limit says how
// little that may add.
TEST(RandomBytes, AcceptsAtMostOneMoreThanTheOneBlockRule) {
    constexpr std::size_t kTotal = std::size_t{64} << 20;
    constexpr std::size_t kChunk = std::size_t{1} << 20; // generated a mebibyte at a time
    // The environment variable replaces the default seed, and the seed is printed below, so a
    // failing run can be repeated.
    const char* seedText = std::getenv("TL_RANDOM_BYTES_SEED");
    const std::uint64_t seed = seedText != nullptr ? std::strtoull(seedText, nullptr, 10) : 20261222u;
    std::mt19937_64 rng(seed);
    FrameDecoder decoder;
    Counter sink;
    std::uint64_t baseRule = 0;
    Bytes chunk(kChunk);
    for (std::size_t fed = 0; fed < kTotal; fed += kChunk) {
        // The chunk size is a multiple of 8, so the last copy ends exactly at the end of the
        // buffer.
        for (std::size_t i = 0; i < kChunk; i += 8) {
            const std::uint64_t r = rng();
            std::memcpy(chunk.data() + i, &r, 8);
        }
        for (std::size_t at = 0; at < kChunk;) {
            // Blocks are cut at the chunk's end, so none spans two chunks.
            const std::size_t n = std::min<std::size_t>(1 + rng() % frame::kMaxBlock, kChunk - at);
            baseRule += frame::isFrame(chunk.data() + at, n) ? 1 : 0;
            decoder.feed(chunk.data() + at, n, sink);
            at += n;
        }
    }
    RecordProperty("base_rule_frames", static_cast<int>(baseRule));
    RecordProperty("decoder_frames", static_cast<int>(sink.frames));
    std::printf("seed %llu: one-block rule %llu, decoder %llu, resyncs %llu\n", static_cast<unsigned long long>(seed),
                static_cast<unsigned long long>(baseRule), static_cast<unsigned long long>(sink.frames),
                static_cast<unsigned long long>(decoder.stats().resyncs));
    EXPECT_LE(sink.frames, baseRule + 1);
    EXPECT_EQ(decoder.stats().framesAccepted, sink.frames);
    // The reset turns the bytes still buffered into dropped ones; without it the sum below could
    // fall short of the total.
    decoder.reset();
    EXPECT_EQ(sink.bytes + decoder.stats().bytesDropped, kTotal);
}

} // namespace
} // namespace tl::test
