// Text-line decoding on one core: ten-value lines as printf("%f,...\r\n") and name:value pairs through
// tl::TextLineDecoder into a sink that only counts.

#include "TextLineDecoder.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

namespace {

struct CountingSink final : tl::DecodeSink {
    std::uint64_t samples = 0;
    double checksum = 0;
    void onSample(std::span<const float> values) override {
        ++samples;
        checksum += values.back();
    }
};

/// Lines of ten values with six decimals, as printf("%f") writes them, ended by CR LF.
std::string tenValueLines(std::size_t lines, bool named) {
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> value(-1000.0f, 1000.0f);
    std::string s;
    char buf[32];
    for (std::size_t i = 0; i < lines; ++i) {
        for (int k = 0; k < 10; ++k) {
            if (named) {
                std::snprintf(buf, sizeof buf, "%sch%d:%f", k == 0 ? "" : " ", k, static_cast<double>(value(rng)));
            } else {
                std::snprintf(buf, sizeof buf, "%s%f", k == 0 ? "" : ",", static_cast<double>(value(rng)));
            }
            s += buf;
        }
        s += "\r\n";
    }
    return s;
}

void run(benchmark::State& state, bool named) {
    const std::string text = tenValueLines(20000, named);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    tl::TextLineDecoder decoder;
    CountingSink sink;
    std::size_t fed = 0;
    for (auto _ : state) {
        for (std::size_t at = 0; at < text.size(); at += 1024) {
            decoder.feed(bytes + at, std::min<std::size_t>(1024, text.size() - at), sink);
        }
        fed += text.size();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(fed));
    state.counters["lines/s"] = benchmark::Counter(static_cast<double>(sink.samples), benchmark::Counter::kIsRate);
    benchmark::DoNotOptimize(sink.checksum);
    if (decoder.counters().textLines != 0) {
        state.SkipWithError("a line was not read as a sample");
    }
}

// Lines of ten comma-separated numbers read in 1024-byte blocks (lines straddle every block end).
void BM_TenValueLines_1024ByteBlocks(benchmark::State& state) {
    run(state, false);
}
BENCHMARK(BM_TenValueLines_1024ByteBlocks);

// Lines of ten name:value pairs, blank separated.
void BM_TenPairLines_1024ByteBlocks(benchmark::State& state) {
    run(state, true);
}
BENCHMARK(BM_TenPairLines_1024ByteBlocks);

} // namespace

BENCHMARK_MAIN();
