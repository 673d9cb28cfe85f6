// Shows the spectrum window of a 50 Hz + 120 Hz signal for a while, on the real display, so a test can
// read its peak readout over the accessibility bus.
#include "FourierWindow.h"
#include "SampleModel.h"

#include <QApplication>
#include <QTimer>

#include <cmath>
#include <numbers>

int main(int argc, char** argv) {
    qputenv("QT_ACCESSIBILITY", "1");
    qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    QApplication app(argc, argv);
    tl::SampleModel model;
    model.setSamplePeriod(0.001);
    for (int i = 0; i < 20000; ++i) {
        const double t = i * 0.001;
        const float v[] = {static_cast<float>(std::sin(2 * std::numbers::pi * 50 * t) +
                                              0.5 * std::sin(2 * std::numbers::pi * 120 * t))};
        model.append(v, i);
    }
    tl::FourierWindow w(tl::ChannelTraces::of(model));
    w.setPoints(16384);
    w.setWindowFunction(tl::WindowFunction::FlatTop);
    w.show();
    w.refresh();
    QTimer::singleShot(argc > 1 ? std::atoi(argv[1]) : 30000, &app, &QApplication::quit);
    return QApplication::exec();
}
