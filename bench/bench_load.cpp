// bench_load: opening a CSV file of ten channels of 10^6 samples in the preview window, and feeding it
// into the chart by a normal load, in the real main window (offscreen unless a platform is given, the
// refresh timer repainting the chart between slices). Reports both times per run and the peak memory.
//
//   bench_load [--samples N] [--runs R]
#include "ByteSink.h"
#include "ChannelSource.h"
#include "DataFilesControl.h"
#include "LayoutWriter.h"
#include "LoadControl.h"
#include "MessageSeam.h"
#include "SafeFileWrite.h"
#include "ScopeChart.h"
#include "TData_In_Form.h"
#include "TForm1.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace {

// Finds the line that starts with `field` and lets stol skip the padding and stop at the unit:
// "VmHWM:   204800 kB" gives 204800. The result is 0 if the file cannot be opened or no line
// matches.
long statusKb(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(field, 0) == 0)
            return std::stol(line.substr(std::strlen(field)));
    return 0;
}

/// Calls `act` on the modal widget of type W once it is shown.
template <class W, class F> void whenModal(F act) {
    // Must be armed before the call that opens the window, since a modal window may hold that call
    // until it closes. The timer has no parent and deletes itself at the first match; until then
    // it keeps polling.
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (auto* w = qobject_cast<W*>(QApplication::activeModalWidget()); w && w->isVisible()) {
            // Stopped before `act`, which may run an event loop of its own where another tick
            // would call it again. Deletion is deferred because this lambda belongs to the timer's
            // connection.
            timer->stop();
            timer->deleteLater();
            act(w);
        }
    });
    timer->start(1);
}

} // namespace

int main(int argc, char** argv) {
    std::size_t samples = 1'000'000;
    int runs = 3;
    // Options are read in pairs, so a last option without a value is ignored and an unknown one is
    // skipped with its value.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--samples") == 0)
            samples = std::stoul(argv[i + 1]);
        else if (std::strcmp(argv[i], "--runs") == 0)
            runs = std::stoi(argv[i + 1]);
    }
    // Has to precede QApplication, which picks its platform plugin when constructed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
    qputenv("XDG_STATE_HOME", home.filePath("state").toUtf8());
    QApplication app(argc, argv);
    tl::MessageSeam::install([](const QString&, const QString& text) {
        if (text != QStringLiteral("数据载入完毕！"))
            std::fprintf(stderr, "message: %s\n", text.toUtf8().constData());
    });

    const QString path = home.filePath("ten.csv");
    {
        tl::VectorChannelSource source;
        // Channel k swings between -(1+k) and 1+k, with a period of about 6283 samples (2π /
        // 0.001).
        for (int k = 0; k < 10; ++k) {
            source.channels[k].resize(samples);
            for (std::size_t i = 0; i < samples; ++i)
                source.channels[k][i] = std::sin(0.001f * static_cast<float>(i) + static_cast<float>(k)) * (1.0f + k);
        }
        const QString failure =
            tl::writeFileSafely(path, [&](tl::ByteSink& sink) { return tl::writeCsv(source, sink); });
        if (!failure.isEmpty()) {
            std::fprintf(stderr, "cannot write the file: %s\n", failure.toUtf8().constData());
            return 1;
        }
    }
    std::printf("file: 10 channels x %zu samples, %.1f MB\n", samples, double(QFileInfo(path).size()) / 1e6);

    TForm1 form;
    auto* preview = new TData_In_Form(&form);
    form.attachWindows({.loadPreview = preview});
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        std::fprintf(stderr, "window not exposed\n");
    tl::LoadControl& loader = *form.dataFiles()->loader();

    for (int run = 1; run <= runs; ++run) {
        QElapsedTimer clock;
        double previewMs = 0, feedMs = 0;
        whenModal<QFileDialog>([&](QFileDialog* d) {
            d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(path);
            // QFileDialog makes accept() protected; through the base class the virtual call still
            // reaches its override.
            static_cast<QDialog*>(d)->accept();
            clock.start(); // from the confirmed file name
        });
        // Armed together with the file dialog's watcher: the cast to the window type keeps each
        // from reacting to the other's window.
        whenModal<TData_In_Form>([&](TData_In_Form* p) {
            // repaint() draws at once, where update() would only queue the drawing and leave it
            // out of the time.
            p->Grid1->repaint(); // the first cells drawn
            previewMs = double(clock.nsecsElapsed()) / 1e6;
            p->Message_Button->setChecked(false);
            clock.start();
            p->Load_Button->click();
        });
        bool done = false;
        // Connected before the load starts, so the signal is caught however early it comes.
        const auto c = QObject::connect(&loader, &tl::LoadControl::feedingFinished, [&] {
            feedMs = double(clock.nsecsElapsed()) / 1e6;
            done = true;
        });
        form.Normal_Load_ItemClick();
        // Runs the event loop for up to ten minutes; after a timeout the run is still printed,
        // with a load time of 0.
        if (!QTest::qWaitFor([&] { return done; }, 600000))
            std::fprintf(stderr, "run %d: the feeding did not end\n", run);
        // The lambda refers to this run's locals, so it must not outlive the iteration.
        QObject::disconnect(c);
        // The peak covers the process since its start, writing the CSV included, so it never falls
        // from one run to the next.
        std::printf("run %d: preview_ms=%.0f normal_load_ms=%.0f fed=%zu points_ch1=%zu hwm_mb=%.0f\n", run, previewMs,
                    feedMs, loader.fed(), form.model().trace(0).size(), double(statusKb("VmHWM:")) / 1024.0);
        std::fflush(stdout);
    }
    return 0;
}
