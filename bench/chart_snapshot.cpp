// Writes what the main chart shows on the screen after fixed ticks of fixed data, as PNG files, so that
// two builds can be compared pixel for pixel (`compare -metric AE a.png b.png null:`).
//
//     chart_snapshot OUT_DIR        (QT_QPA_PLATFORM=offscreen, or xcb under Xvfb)

#include "ModelChart.h"
#include "SevenSegmentDisplay.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QScreen>

#include <cmath>
#include <cstdio>
#include <functional>

namespace {

using Signal = std::function<float(int k, std::size_t i)>;

float ramps(int k, std::size_t i) {
    if (k == 9)
        return float(i);
    return float((i * std::size_t(k + 1)) % 3511) * 0.1f + float(k);
}

float bands(int k, std::size_t i) {
    const double x = double(i + std::size_t(k) * 977);
    return float(std::sin(x * 1e-4) * 100 + std::sin(x * 0.37) * 20 + double(i % 13)) + float(k) * 30.f;
}

float gappy(int k, std::size_t i) {
    if ((i + std::size_t(k) * 31) % 4099 < 3)
        return std::nanf("");
    return float(std::sin(double(i) * 0.003 * (k + 1)) * (40 + k) + double((i * 7 + std::size_t(k)) % 17));
}

QImage onScreen(QWidget& window) {
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    return window.screen()
        ->grabWindow(window.winId())
        .toImage()
        .copy(QRect(QPoint(), window.size()))
        .convertToFormat(QImage::Format_RGB32);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: chart_snapshot OUT_DIR\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(out.path());
    const struct {
        const char* name;
        Signal signal;
    } sets[] = {{"ramps", ramps}, {"bands", bands}, {"gappy", gappy}};
    for (const auto& set : sets) {
        QWidget window;
        window.resize(1194, 572);
        auto* chart = new tl::test::ModelChart(&window);
        chart->setGeometry(0, 0, 1194, 572);
        window.show();
        QCoreApplication::processEvents();
        for (int k = 0; k < tl::ScopeChart::kChannels; ++k)
            chart->setTraceActive(k, true);
        std::size_t n = 0;
        // After tick 400 the ticks take more points, so the columns pass 128 to 512 points (a live
        // capture of 2 to 8 minutes at 1,000 frames/s), where their edges fall inside index blocks.
        for (int tick = 1; tick <= 600; ++tick) {
            const std::size_t perTick = tick < 200 ? 33 : tick <= 400 ? 331 : tick <= 500 ? 1331 : 3331;
            for (std::size_t j = 0; j < perTick; ++j, ++n)
                for (int k = 0; k < tl::ScopeChart::kChannels; ++k)
                    chart->appendPoint(k, set.signal(k, n), std::int32_t(n + 1));
            for (int k = 0; k < tl::ScopeChart::kChannels; ++k)
                chart->display(k)->setValue(double(set.signal(k, n - 1)));
            chart->refreshIfDirty();
            QCoreApplication::processEvents();
            if (tick == 3 || tick == 40 || tick == 199 || tick == 400 || tick == 500 || tick == 600) {
                const QString file = out.filePath(QStringLiteral("%1-%2.png").arg(QLatin1String(set.name)).arg(tick));
                if (!onScreen(window).save(file))
                    return 1;
                std::printf("%s\n", qPrintable(file));
            }
        }
    }
    return 0;
}
