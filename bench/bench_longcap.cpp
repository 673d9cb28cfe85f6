// A long capture through the main window's sample path with every view open: the same number of
// points as two hours at 1,000 ten-channel frames/s, fed as fast as the window takes them. The resident
// memory is read from outside (bench/longcap_rss.py); this program says when it is ready and when it
// has fed everything, then waits for a line on stdin before it exits.
// Run: bench/longcap_rss.py build/release/bench/bench_longcap [--samples N] [--no-views]

#include "ConfigTitleStore.h"
#include "PointChartGl.h"
#include "TChart_Alone_Form.h"
#include "TForm1.h"
#include "TSet_Sub_Chart_Labels_Form.h"
#include "T_3D_Chart_Form.h"

#include <QApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <random>
#include <string>

namespace {

/// The typical signals of bench_store (ADC counts, sensor float, constant, counter, set point), twice.
class Signals {
public:
    std::array<float, 10> next() {
        std::array<float, 10> v{};
        for (int half = 0; half < 2; ++half) {
            const double x = double(i_ + std::size_t(half) * 777);
            float* o = v.data() + 5 * half;
            o[0] = float(std::clamp(std::round(2048 + 1500 * std::sin(x * 2e-3) + noise_(rng_)), 0.0, 4095.0));
            const auto b = std::bit_cast<std::uint32_t>(float(20 + 5 * std::sin(x * 6e-5)));
            o[1] = std::bit_cast<float>(std::uint32_t((b & ~0xffu) | (rng_() & 0xffu)));
            o[2] = 3.3f;
            o[3] = float(i_);
            o[4] = kLevels[(i_ / 5000 + std::size_t(half)) % 4];
        }
        ++i_;
        return v;
    }

private:
    static constexpr float kLevels[4] = {20.5f, 22.f, 25.25f, 18.75f};
    std::mt19937 rng_{2026};
    std::normal_distribution<double> noise_{0, 3};
    std::size_t i_ = 0;
};

} // namespace

int main(int argc, char** argv) {
    std::size_t samples = 72'000'000; // 2 h at 1,000 frames/s
    bool views = true;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--samples" && i + 1 < argc)
            samples = std::stoull(argv[++i]);
        else if (a == "--no-views")
            views = false;
    }
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_STATE_HOME", home.filePath(QStringLiteral("state")).toUtf8());
    QApplication app(argc, argv);
    TForm1 form;
    tl::ConfigTitleStore titleStore;
    auto* dialog = new TSet_Sub_Chart_Labels_Form(&form);
    auto* channelView = new TChart_Alone_Form(dialog, &titleStore, form.chart(), &form);
    auto* chart3D = new T_3D_Chart_Form(&form);
    form.attachWindows({.chart3D = chart3D, .channelView = channelView});
    form.show();
    if (views) {
        channelView->showView();
        chart3D->show();
    }
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
    std::printf("ready\n");
    std::fflush(stdout);

    Signals source;
    const auto start = std::chrono::steady_clock::now();
    for (std::size_t n = 0; n < samples; ++n) {
        form.ingest(source.next());
        if (n % 100'000 == 99'999) { // a display tick now and then: the views draw what they hold
            form.refreshDisplays();
            QApplication::processEvents();
        }
        if (n % 10'000'000 == 9'999'999)
            std::fprintf(stderr, "%zu samples\n", n + 1);
    }
    form.refreshDisplays();
    QApplication::processEvents();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (views && chart3D->Chart1) {
        const tl::VertexPieces& full = chart3D->Chart1->fullResolution();
        std::fprintf(stderr, "3D chart vertex buffers: %.0f MiB (full resolution %.0f MiB in %zu pieces, %zu packed)\n",
                     double(chart3D->Chart1->vertexBytes()) / (1 << 20), double(full.bufferBytes()) / (1 << 20),
                     full.pieces(), full.packedPieces());
    }
    std::printf("fed %zu samples (%zu points) in %.1f s\n", samples, samples * 10, seconds);
    std::fflush(stdout);
    std::string line;
    std::getline(std::cin, line);
    return 0;
}
