// Frame decoding on one core: ten-channel frames through tl::FrameDecoder into a sink that only counts.

#include "FrameDecoder.h"
#include "FrameFormat.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace {

// The totals run over all rounds of a benchmark. Reading a byte of each frame into the checksum
// gives the delivery a result that report() can keep from being optimised away.
struct CountingSink final : tl::FrameSink {
    std::uint64_t frames = 0;
    std::uint64_t checksum = 0;
    void onFrame(const std::uint8_t* frame, std::uint16_t length) override {
        ++frames;
        checksum += frame[1] + length;
    }
};

/// Back-to-back ten-channel frames with random values (start bytes and trailers among them).
std::vector<std::uint8_t> tenChannelStream(std::size_t frames) {
    // The fixed seed gives every run and every variant the same bytes, so their rates can be
    // compared.
    std::mt19937 rng(7);
    std::vector<std::uint8_t> s;
    s.reserve(frames * tl::frame::kMaxDeviceFrame);
    for (std::size_t i = 0; i < frames; ++i) {
        s.push_back(tl::frame::kStartByte);
        // Ten channels of four bytes; with the start byte and the trailer a frame takes 42 bytes.
        for (int k = 0; k < 40; ++k) {
            s.push_back(static_cast<std::uint8_t>(rng()));
        }
        // The trailer holds the frame's length less one: 41 for 42 bytes.
        s.push_back(static_cast<std::uint8_t>(tl::frame::kMaxDeviceFrame - 1));
    }
    return s;
}

// Takes totals for the whole run, not per round, because the library divides them by the run's
// measured time.
void report(benchmark::State& state, const CountingSink& sink, std::size_t bytes) {
    state.SetItemsProcessed(static_cast<std::int64_t>(sink.frames));
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(sink.frames), benchmark::Counter::kIsRate);
    benchmark::DoNotOptimize(sink.checksum);
}

/// Feeds `stream` in full 1024-byte blocks each round (frames straddle every block end) and reports.
void feedInFullBlocks(benchmark::State& state, tl::FrameDecoder& decoder, const std::vector<std::uint8_t>& stream,
                      CountingSink& sink) {
    std::size_t bytes = 0;
    for (auto _ : state) {
        // Only whole blocks are fed, and the byte count below rounds down the same way. The plain
        // stream is 24 * 1024 frames of 42 bytes, 1,032,192 bytes or exactly 1008 blocks of 1024,
        // so no frame is cut at the end of a round and the next round starts on a start byte. A
        // stream length that left a tail would break the sequence between rounds.
        for (std::size_t at = 0; at + tl::frame::kMaxBlock <= stream.size(); at += tl::frame::kMaxBlock) {
            decoder.feed(stream.data() + at, tl::frame::kMaxBlock, sink);
        }
        bytes += stream.size() / tl::frame::kMaxBlock * tl::frame::kMaxBlock;
    }
    report(state, sink, bytes);
}

// A continuous stream read in full 1024-byte blocks: frames straddle every block end.
void BM_TenChannels_1024ByteBlocks(benchmark::State& state) {
    const auto stream = tenChannelStream(24 * 1024);
    tl::FrameDecoder decoder;
    CountingSink sink;
    feedInFullBlocks(state, decoder, stream, sink);
    // One decoder serves all rounds, so this covers the whole run, the joins between rounds
    // included. A resync turns the result into an error instead of a rate measured on a broken
    // stream.
    if (decoder.stats().resyncs != 0) {
        state.SkipWithError("decoder lost the stream");
    }
}
BENCHMARK(BM_TenChannels_1024ByteBlocks);

// The same stream through the frame decoder with its text lines on (the frames-and-text format).
void BM_TenChannels_1024ByteBlocks_TextLinesOn(benchmark::State& state) {
    const auto stream = tenChannelStream(24 * 1024);
    tl::FrameDecoder decoder;
    decoder.setTextLines(true);
    CountingSink sink;
    feedInFullBlocks(state, decoder, stream, sink);
    if (decoder.stats().resyncs != 0) {
        state.SkipWithError("decoder lost the stream");
    }
}
BENCHMARK(BM_TenChannels_1024ByteBlocks_TextLinesOn);

// A printed line after every frame ("boot ok\r\n"), read in 1024-byte blocks, text lines on.
void BM_TenChannels_TextAfterEveryFrame(benchmark::State& state) {
    const auto frames = tenChannelStream(24 * 1024);
    std::vector<std::uint8_t> stream;
    const char line[] = "boot ok\r\n";
    for (std::size_t at = 0; at < frames.size(); at += tl::frame::kMaxDeviceFrame) {
        stream.insert(stream.end(), frames.begin() + static_cast<std::ptrdiff_t>(at),
                      frames.begin() + static_cast<std::ptrdiff_t>(at + tl::frame::kMaxDeviceFrame));
        // The - 1 leaves out the literal's terminating zero, so 9 characters follow each frame.
        // Frame and line make 51 bytes, and 24 * 1024 of them fill exactly 1224 blocks of 1024, so
        // here too a round ends on a complete line.
        stream.insert(stream.end(), line, line + sizeof line - 1);
    }
    tl::FrameDecoder decoder;
    decoder.setTextLines(true);
    CountingSink sink;
    feedInFullBlocks(state, decoder, stream, sink);
    // A total over all rounds, not a rate: it grows with the number of iterations.
    state.counters["text lines"] = static_cast<double>(decoder.textStats().lines);
}
BENCHMARK(BM_TenChannels_TextAfterEveryFrame);

// A silence-framed sender: every block is exactly one frame (text lines on: the frames-and-text format).
void feedOneFramePerBlock(benchmark::State& state, bool textLines) {
    const auto stream = tenChannelStream(24 * 1024);
    tl::FrameDecoder decoder;
    decoder.setTextLines(textLines);
    CountingSink sink;
    std::size_t bytes = 0;
    for (auto _ : state) {
        // The stream is a whole number of frames, so the last block is full as well and the read
        // stays inside the buffer.
        for (std::size_t at = 0; at < stream.size(); at += tl::frame::kMaxDeviceFrame) {
            decoder.feed(stream.data() + at, tl::frame::kMaxDeviceFrame, sink);
        }
        bytes += stream.size();
    }
    report(state, sink, bytes);
    // Both counts cover the whole run, as the sink and the decoder are created together and each
    // feed passes one block. A frame split, missed or found twice makes them differ.
    if (sink.frames != decoder.stats().blocks) {
        state.SkipWithError("a block was not accepted as one frame");
    }
}

void BM_TenChannels_OneFramePerBlock(benchmark::State& state) {
    feedOneFramePerBlock(state, false);
}
BENCHMARK(BM_TenChannels_OneFramePerBlock);

void BM_TenChannels_OneFramePerBlock_TextLinesOn(benchmark::State& state) {
    feedOneFramePerBlock(state, true);
}
BENCHMARK(BM_TenChannels_OneFramePerBlock_TextLinesOn);

// Line noise: random bytes in random-size blocks, nothing to find (the hunting path).
void feedRandomBytes(benchmark::State& state, bool textLines) {
    std::mt19937_64 rng(11);
    std::vector<std::uint8_t> noise(std::size_t{4} << 20);
    // The size, 4 MiB, is a multiple of 8, so the last copy ends exactly at the end of the buffer.
    for (std::size_t i = 0; i < noise.size(); i += 8) {
        const std::uint64_t r = rng();
        std::memcpy(noise.data() + i, &r, 8);
    }
    // Block sizes are drawn before the timing loop, to keep the generator out of the measurement.
    // Each is 1 to kMaxBlock bytes and the last is cut to what remains, so they add up to exactly
    // noise.size() and every round covers the same blocks.
    std::vector<std::size_t> sizes;
    for (std::size_t at = 0; at < noise.size();) {
        sizes.push_back(std::min<std::size_t>(1 + rng() % tl::frame::kMaxBlock, noise.size() - at));
        at += sizes.back();
    }
    tl::FrameDecoder decoder;
    decoder.setTextLines(textLines);
    CountingSink sink;
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::size_t at = 0;
        for (std::size_t n : sizes) {
            decoder.feed(noise.data() + at, n, sink);
            at += n;
        }
        bytes += noise.size();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
    // Byte runs in the noise that the decoder accepted as frames, summed over all rounds.
    state.counters["false frames"] = static_cast<double>(sink.frames);
}

void BM_RandomBytes_Hunting(benchmark::State& state) {
    feedRandomBytes(state, false);
}
BENCHMARK(BM_RandomBytes_Hunting)->Unit(benchmark::kMillisecond);

void BM_RandomBytes_Hunting_TextLinesOn(benchmark::State& state) {
    feedRandomBytes(state, true);
}
BENCHMARK(BM_RandomBytes_Hunting_TextLinesOn)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
