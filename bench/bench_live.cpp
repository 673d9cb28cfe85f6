// bench_live: the device simulator streams over a pseudo-terminal into a running main window (offscreen,
// real event loop, the refresh timer repainting the chart); reports frames lost, repaints per second and CPU.
//
//   bench_live [--rate FPS] [--seconds S] [--channels N] [--silence-us US] [--record yes]
//              [--views horizon,channels,trigger,spectrum,xy] [--waves SET] [--shots DIR] [--shown N]
// --views opens those extension views for the run; --shots saves a picture of every open window at the end;
// --shown N shows channels 1..N and hides the rest (without it the window keeps its stored channel mask).
// --tcp yes: a device thread in the bench streams ten-channel frames over TCP on loopback instead, and the
// window connects to it through the port list's "TCP 客户端" entry (--waves, --channels and --silence-us
// do not apply).
#include "Air_Show.h"
#include "ChannelBarChart.h"
#include "ChannelPlot.h"
#include "ConfigTitleStore.h"
#include "FourierWindow.h"
#include "LoopbackDevice.h"
#include "MainStatusBar.h"
#include "MessageSeam.h"
#include "RawRecordingControl.h"
#include "ScopeAnalysis.h"
#include "ScopeChart.h"
#include "TAir_Form.h"
#include "TChart_Alone_Form.h"
#include "TForm1.h"
#include "TSet_Sub_Chart_Labels_Form.h"
#include "TriggerPanel.h"
#include "XyWindow.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>

#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

struct Options {
    QString rate = QStringLiteral("100000");
    QString seconds = QStringLiteral("60");
    QString channels = QStringLiteral("10");
    QString silenceUs = QStringLiteral("0");
    bool record = false; ///< "记录原始数据" on: every block also goes to a raw recording
    QString waves = QStringLiteral("counter");
    QStringList views;
    QString shots;
    int shown = -1;   ///< channels 1..shown shown; -1: as the settings say
    bool tcp = false; ///< the device streams over TCP on loopback instead of the simulator's pty
};

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (i + 1 >= argc)
            return false;
        const QString v = QString::fromLocal8Bit(argv[++i]);
        if (a == "--rate")
            o.rate = v;
        else if (a == "--seconds")
            o.seconds = v;
        else if (a == "--channels")
            o.channels = v;
        else if (a == "--silence-us")
            o.silenceUs = v;
        else if (a == "--record")
            o.record = v == QStringLiteral("yes");
        else if (a == "--waves")
            o.waves = v;
        else if (a == "--views")
            o.views = v.split(QLatin1Char(','), Qt::SkipEmptyParts);
        else if (a == "--shots")
            o.shots = v;
        else if (a == "--shown")
            o.shown = v.toInt();
        else if (a == "--tcp")
            o.tcp = v == QStringLiteral("yes");
        else
            return false;
    }
    return true;
}

double cpuSeconds(int who) {
    rusage u{};
    ::getrusage(who, &u);
    return double(u.ru_utime.tv_sec) + double(u.ru_utime.tv_usec) / 1e6 + double(u.ru_stime.tv_sec) +
           double(u.ru_stime.tv_usec) / 1e6;
}

long maxRssMiB() {
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024;
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) {
        std::fprintf(
            stderr,
            "usage: %s [--rate FPS] [--seconds S] [--channels N] [--silence-us US] [--record yes] "
            "[--views horizon,channels,trigger,spectrum,xy] [--waves SET] [--shots DIR] [--shown N] [--tcp yes]\n",
            argv[0]);
        return 2;
    }
    QTemporaryDir root;
    if (!root.isValid())
        return 1;
    // the window reads its settings and its port links from here, and must not touch the user's
    qputenv("XDG_CONFIG_HOME", (root.path() + QStringLiteral("/config")).toLocal8Bit());
    qputenv("XDG_STATE_HOME", (root.path() + QStringLiteral("/state")).toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) // QT_QPA_PLATFORM=xcb under Xvfb paints as on a desktop
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "qt.qpa.*=false");
    QApplication app(argc, argv);

    // the loss at the end of the stream would open a modal box; note the message instead
    QString lastMessage;
    tl::MessageSeam::install([&lastMessage](const QString&, const QString& text) { lastMessage = text; });
    TForm1 form;
    if (!form.started())
        return 1;
    form.show();
    // extension views, created and attached as the program does
    tl::ConfigTitleStore titleStore;
    auto* titlesDialog = new TSet_Sub_Chart_Labels_Form(&form);
    auto* channelView = new TChart_Alone_Form(titlesDialog, &titleStore, form.chart(), &form);
    auto* airForm = new TAir_Form(&form);
    form.attachWindows({.airForm = airForm});
    form.attachWindows({.channelView = channelView});
    if (o.views.contains(QStringLiteral("horizon")))
        airForm->showView();
    if (o.views.contains(QStringLiteral("channels")))
        channelView->showView();
    // trigger: armed on channel 1 (rising through 0, hysteresis 0.1, 1000 samples, Auto); spectrum: 2^16
    // points of channel 1 at every tick; xy: channel 1 against channel 2
    auto* analysis = new tl::ScopeAnalysis(form);
    if (o.views.contains(QStringLiteral("trigger"))) {
        tl::TriggerSettings t;
        t.hysteresis = 0.1f;
        t.windowLength = 1000;
        analysis->triggerPanel()->setSettings(t);
        analysis->triggerPanel()->setTriggerOn(true);
    }
    if (o.views.contains(QStringLiteral("spectrum")))
        analysis->spectrumWindow()->show();
    if (o.views.contains(QStringLiteral("xy")))
        analysis->xyWindow()->show();
    if (o.shown >= 0)
        for (int i = 1; i <= 10; ++i)
            form.Set_Channel_Shown(i, i <= o.shown);

    QProcess sim;
    tl::bench::TcpDevice device;
    QComboBox* box = form.statusBar()->Chose_COM_Port_BOX;
    if (o.tcp) {
        if (!device.listen()) {
            std::fprintf(stderr, "bench_live: cannot listen on loopback\n");
            return 1;
        }
        box->setCurrentIndex(box->findText(QStringLiteral("TCP 客户端")));
        QLineEdit* address = form.statusBar()->Link_Address_Edit;
        address->setText(QStringLiteral("127.0.0.1:%1").arg(device.port()));
        emit address->textEdited(address->text());
        device.start(o.rate.toDouble(), o.seconds.toDouble());
    } else {
        sim.start(QStringLiteral(TL_DEVSIM_PATH),
                  {QStringLiteral("--quiet"), QStringLiteral("--waves"), o.waves, QStringLiteral("--channels"),
                   o.channels, QStringLiteral("--rate"), o.rate, QStringLiteral("--silence-us"), o.silenceUs,
                   QStringLiteral("--duration"), o.seconds});
        if (!sim.waitForStarted(10000) || !sim.waitForReadyRead(10000)) {
            std::fprintf(stderr, "bench_live: the simulator did not start\n");
            return 1;
        }
        const QString link =
            root.path() + QStringLiteral("/state/tracelynx/ports/devsim-") + QString::number(sim.processId());
        form.Scan_Prt();
        box->setCurrentIndex(box->findText(link));
        if (box->currentText() != link) {
            std::fprintf(stderr, "bench_live: %s is not listed\n", qPrintable(link));
            return 1;
        }
    }

    if (o.record) {
        form.rawRecording()->setFolder(root.path() + QStringLiteral("/recordings"));
        form.rawRecording()->Raw_Record_Item->setChecked(true);
    }

    long replots = 0;
    QObject::connect(form.chart(), &tl::ScopeChart::refreshed, &form, [&replots](bool) { ++replots; });

    QElapsedTimer wall;
    const double cpu0 = cpuSeconds(RUSAGE_SELF);
    wall.start();
    form.Open_Port_ButtonClick();
    if (!form.portOpen()) {
        std::fprintf(stderr, "bench_live: the port did not open\n");
        return 1;
    }

    // Streaming ends when the simulator has sent its last frame and closed the line: the window then
    // shows the port lost, after every block before it was delivered. A TCP link stays open and
    // reconnects: its stream ends when the device has sent its last frame and the window counted it
    // (or two seconds after).
    double streamSeconds = 0;
    long replotsStreaming = 0;
    int horizonPaints = 0, barRepaints = 0, plotRepaints = 0; // the fewest of the ten plots
    double cpuStreaming = 0;
    QEventLoop loop;
    QTimer poll;
    const qint64 limitMs = static_cast<qint64>(o.seconds.toDouble() * 1000) + 60000;
    qint64 finishedMs = -1;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (o.tcp && device.finished && finishedMs < 0)
            finishedMs = wall.elapsed();
        const bool tcpDone = o.tcp && finishedMs >= 0 &&
                             (form.sampleIndex() >= std::int64_t(device.sent) || wall.elapsed() > finishedMs + 2000);
        if (!form.portOpen() || tcpDone || wall.elapsed() > limitMs) {
            streamSeconds = double(wall.nsecsElapsed()) / 1e9;
            replotsStreaming = replots;
            horizonPaints = airForm->Air_Show_->paintCount();
            barRepaints = channelView->Chart_ST->replotCount();
            plotRepaints = channelView->Plot(1)->replotCount();
            for (int c = 2; c <= 10; ++c)
                plotRepaints = std::min(plotRepaints, channelView->Plot(c)->replotCount());
            cpuStreaming = cpuSeconds(RUSAGE_SELF) - cpu0;
            loop.quit();
        }
    });
    poll.start(20);
    loop.exec();
    if (form.portOpen())
        form.Open_Port_ButtonClick();

    long long sent = -1;
    if (o.tcp) {
        sent = static_cast<long long>(device.sent);
    } else {
        sim.waitForFinished(30000);
        const QString report = QString::fromLocal8Bit(sim.readAllStandardError());
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("sent (\\d+) frames")).match(report);
        sent = m.hasMatch() ? m.captured(1).toLongLong() : -1;
    }
    const long long counted = form.sampleIndex();
    const double simCpu = cpuSeconds(RUSAGE_CHILDREN);
    if (!o.shots.isEmpty()) {
        form.grab().save(o.shots + QStringLiteral("/main.png"));
        if (airForm->isVisible())
            airForm->grab().save(o.shots + QStringLiteral("/horizon.png"));
        if (channelView->isVisible())
            channelView->grab().save(o.shots + QStringLiteral("/channels.png"));
    }
    const tl::DecodeCounters stats = form.linkStats();

    std::printf("rate asked        %s frames/s, %s channel(s), silence %s us, %s s, channels shown %d, link %s\n",
                qPrintable(o.rate), o.tcp ? "10" : qPrintable(o.channels), o.tcp ? "-" : qPrintable(o.silenceUs),
                qPrintable(o.seconds), int(std::popcount(unsigned(form.channelMaskFromTraces()))),
                o.tcp ? "tcp" : "pty");
    std::printf("frames sent       %lld (%.0f frames/s over %.2f s of streaming)\n", sent, double(sent) / streamSeconds,
                streamSeconds);
    std::printf("frames counted    %lld, lost %lld\n", counted, sent - counted);
    std::printf("decoder           %llu accepted, %llu bytes dropped, %llu blocks (%.1f frames/block)\n",
                static_cast<unsigned long long>(stats.samples), static_cast<unsigned long long>(stats.bytesDropped),
                static_cast<unsigned long long>(stats.blocks),
                stats.blocks ? double(stats.samples) / double(stats.blocks) : 0.0);
    std::printf("repaints          %ld (%.1f per second)\n", replotsStreaming,
                double(replotsStreaming) / streamSeconds);
    if (airForm->isVisible())
        std::printf("horizon repaints  %d (%.1f per second)\n", horizonPaints, double(horizonPaints) / streamSeconds);
    if (channelView->isVisible())
        std::printf("channel view      bars %d (%.1f per second), fewest of the plots %d (%.1f per second), %zu points "
                    "per plot\n",
                    barRepaints, double(barRepaints) / streamSeconds, plotRepaints,
                    double(plotRepaints) / streamSeconds, channelView->Plot(1)->pointCount());
    if (analysis->triggerPanel()->triggerOn())
        std::printf("trigger           %llu triggered windows, %llu samples seen, state %s\n",
                    static_cast<unsigned long long>(analysis->triggerPanel()->engine().triggerCount()),
                    static_cast<unsigned long long>(analysis->triggerPanel()->engine().samplesSeen()),
                    tl::triggerStateName(analysis->triggerPanel()->state()));
    std::printf("program CPU       %.2f s (%.0f %% of one core), max RSS %ld MiB\n", cpuStreaming,
                100.0 * cpuStreaming / streamSeconds, maxRssMiB());
    std::printf("simulator CPU     %.2f s\n", simCpu);
    std::printf("port loss shown   %s\n", lastMessage.isEmpty() ? "no" : qPrintable(lastMessage));
    if (o.record) {
        const QFileInfoList files = QDir(root.path() + QStringLiteral("/recordings")).entryInfoList(QDir::Files);
        std::printf("raw recording     %s, %lld bytes\n",
                    files.isEmpty() ? "none" : qPrintable(files.front().fileName()),
                    files.isEmpty() ? 0LL : static_cast<long long>(files.front().size()));
    }
    tl::MessageSeam::uninstall();
    return sent == counted ? 0 : 3;
}
