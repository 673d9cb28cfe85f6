// Ingest without painting: received blocks -> decoder -> dispatch -> traces and digit displays.
#include "ScopeChart.h"
#include "TForm1.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

// Frame i carries (i % 1000) * 0.01 + k in channel k: frame 1500 has 7.0 in channel 2. A frame is
// 42 bytes: the start byte, 40 bytes of floats in the host's byte order, and 41, the length less
// one.
std::vector<std::uint8_t> tenChannelStream(std::size_t frames) {
    std::vector<std::uint8_t> out;
    out.reserve(frames * 42);
    for (std::size_t i = 0; i < frames; ++i) {
        out.push_back(0x24);
        for (int k = 0; k < 10; ++k) {
            const float v = float(i % 1000) * 0.01f + float(k);
            std::uint8_t b[4];
            std::memcpy(b, &v, 4);
            out.insert(out.end(), b, b + 4);
        }
        out.push_back(41);
    }
    return out;
}

/// Feeds 1024-byte blocks of back-to-back ten-channel frames (the serial reader's largest block).
void BM_IngestBlocks(benchmark::State& state) {
    // The window lives through all rounds, so its traces keep growing as they do in a long
    // capture.
    TForm1 form;
    const std::vector<std::uint8_t> stream = tenChannelStream(24 * 4096);
    std::size_t frames = 0;
    for (auto _ : state) {
        for (std::size_t at = 0; at < stream.size(); at += 1024) {
            const std::size_t n = std::min<std::size_t>(1024, stream.size() - at);
            form.CommReceiveData(stream.data() + at, static_cast<std::uint16_t>(n));
        }
        // Counts the frames fed, not those the form reports as decoded.
        frames += stream.size() / 42;
        state.PauseTiming();
        // Bounds memory, with the clock stopped so that clearing is not measured. At 98,304 frames
        // a round the limit is passed after 204 rounds.
        if (form.model().trace(0).size() > 20'000'000)
            form.Clear_Chart_ItemClick();
        state.ResumeTiming();
    }
    state.counters["frames/s"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_IngestBlocks)->Unit(benchmark::kMillisecond)->MinTime(2.0);

/// One frame per block, as a silence-framed sender delivers them.
void BM_IngestFramePerBlock(benchmark::State& state) {
    TForm1 form;
    const std::vector<std::uint8_t> stream = tenChannelStream(4096);
    std::size_t frames = 0;
    for (auto _ : state) {
        for (std::size_t at = 0; at < stream.size(); at += 42)
            form.CommReceiveData(stream.data() + at, 42);
        frames += 4096;
        state.PauseTiming();
        // The same limit, but a round here adds only 4096 frames, so it takes 4883 rounds to pass
        // it.
        if (form.model().trace(0).size() > 20'000'000)
            form.Clear_Chart_ItemClick();
        state.ResumeTiming();
    }
    state.counters["frames/s"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_IngestFramePerBlock)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv) {
    // The platform and the settings folders must be in the environment before QApplication and the
    // first form are created. Offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Declared before app, so it is destroyed after it and the folder outlasts everything that may
    // still write settings.
    QTemporaryDir home; // the window reads and writes its settings: keep them away from the user's
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    qputenv("XDG_STATE_HOME", home.path().toUtf8());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
