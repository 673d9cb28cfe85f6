// bench_text_live: a device printing ten-value text lines at a fixed rate over a pseudo-terminal into a running
// main window (offscreen unless QT_QPA_PLATFORM says otherwise, real event loop, the refresh timer painting);
// reports lines sent, samples taken, lines lost or wrong, and the window's CPU.
//
//   bench_text_live [--rate LINES_PER_S] [--seconds S] [--format text|auto]
#include "MainStatusBar.h"
#include "MessageSeam.h"
#include "TForm1.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

namespace {

// User plus system time in seconds. RUSAGE_SELF covers all threads of the process, the writer
// thread included, so callers take the difference of two readings.
double cpuSeconds() {
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec) + double(u.ru_utime.tv_usec) / 1e6 + double(u.ru_stime.tv_sec) +
           double(u.ru_stime.tv_usec) / 1e6;
}

/// Channel c (1..10) of line i: exact in a float, so every sample says which line it came from.
float valueOf(std::uint64_t i, int c) {
    return float((i % 100000) * 10 + std::uint64_t(c));
}

std::string lineOf(std::uint64_t i) {
    std::string line;
    for (int c = 1; c <= 10; ++c) {
        line += std::to_string((i % 100000) * 10 + std::uint64_t(c));
        line += c < 10 ? "," : "\r\n";
    }
    return line;
}

} // namespace

int main(int argc, char** argv) {
    long rate = 100000;
    double seconds = 10;
    std::string format = "text";
    // Options are read in pairs; a last option without a value is ignored, and an unknown one is
    // skipped with its value.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--rate")
            rate = std::atol(argv[i + 1]);
        else if (a == "--seconds")
            seconds = std::atof(argv[i + 1]);
        else if (a == "--format")
            format = argv[i + 1];
    }
    QTemporaryDir root;
    if (!root.isValid())
        return 1;
    // Both variables are set before the application and the form exist, so settings and state land
    // in the temporary folder.
    qputenv("XDG_CONFIG_HOME", (root.path() + QStringLiteral("/config")).toLocal8Bit());
    qputenv("XDG_STATE_HOME", (root.path() + QStringLiteral("/state")).toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    tl::MessageSeam::install([](const QString&, const QString& text) {
        std::fprintf(stderr, "bench_text_live: message: %s\n", qPrintable(text));
    });

    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    // The other end of the pseudo-terminal can be opened only after grantpt and unlockpt have
    // succeeded.
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0)
        return 1;
    const std::string ports = root.path().toStdString() + "/state/tracelynx/ports";
    std::filesystem::create_directories(ports);
    std::filesystem::permissions(ports, std::filesystem::perms::owner_all);
    const std::string link = ports + "/printing-device";
    // The link gives the terminal a known path under the state folder. It must exist before
    // Scan_Prt, because the port box is searched for this path afterwards.
    std::filesystem::create_symlink(::ptsname(master), link);

    TForm1 form;
    if (!form.started())
        return 1;
    form.show();
    QComboBox* formatBox = form.statusBar()->Format_ComboBox;
    formatBox->setCurrentIndex(formatBox->findData(QString::fromStdString(format)));
    form.Scan_Prt();
    QComboBox* box = form.statusBar()->Chose_COM_Port_BOX;
    box->setCurrentIndex(box->findText(QString::fromStdString(link)));
    form.Open_Port_ButtonClick();
    if (!form.portOpen()) {
        std::fprintf(stderr, "bench_text_live: the port did not open\n");
        return 1;
    }

    // The writer paces itself by the clock, a millisecond's lines per write.
    const auto total = static_cast<std::uint64_t>(double(rate) * seconds);
    std::atomic<std::uint64_t> sent{0};
    std::atomic<bool> done{false};
    std::thread writer([&] {
        const auto start = std::chrono::steady_clock::now();
        std::uint64_t i = 0;
        std::string chunk;
        while (i < total) {
            const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            const auto due = std::min<std::uint64_t>(total, static_cast<std::uint64_t>(elapsed * double(rate)) + 1);
            chunk.clear();
            for (; i < due; ++i)
                chunk += lineOf(i);
            // A write may take only part of the chunk, so the rest is offered again.
            for (std::size_t at = 0; at < chunk.size();) {
                const ssize_t n = ::write(master, chunk.data() + at, chunk.size() - at);
                // Leaves done false, so the main loop then ends through its 10 s limit without new
                // samples.
                if (n <= 0)
                    return;
                at += std::size_t(n);
            }
            sent = i;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        done = true;
    });

    QElapsedTimer wall;
    wall.start();
    const double cpu0 = cpuSeconds();
    // Until the writer is done and the samples stop growing for half a second.
    std::size_t last = 0;
    qint64 stillSince = 0;
    while (true) {
        // A nested event loop of 50 ms keeps the window reading and painting between two looks at
        // the sample count.
        QEventLoop loop;
        QTimer::singleShot(50, &loop, &QEventLoop::quit);
        loop.exec();
        // Channel 10 is the last value of a line, so its growth shows that lines arrive to their
        // end.
        const std::size_t now = form.model().trace(9).size();
        if (now != last) {
            last = now;
            stillSince = wall.elapsed();
        } else if (done && wall.elapsed() - stillSince > 500) {
            break;
        } else if (!done && wall.elapsed() - stillSince > 10000) {
            break; // the writer is stuck
        }
    }
    const double cpu = cpuSeconds() - cpu0;
    // Includes the quiet half second at the end, as the CPU figure does, so both cover the same
    // span.
    const double elapsed = double(wall.elapsed()) / 1000.0;
    writer.join();

    const tl::TraceStore& t = form.model().trace(0);
    std::uint64_t wrong = 0;
    for (std::size_t k = 0; k < t.size(); ++k)
        wrong += t.value(k) != valueOf(k, 1) ? 1 : 0;
    const tl::DecodeCounters c = form.linkStats();
    std::printf("rate %ld lines/s, %.1f s: sent %llu, samples %zu (channel 10: %zu), lost %lld, wrong %llu, "
                "bytes dropped %llu, text lines %llu; window CPU %.2f s in %.1f s (%.0f %% of a core)\n",
                rate, seconds, static_cast<unsigned long long>(sent.load()), t.size(), form.model().trace(9).size(),
                static_cast<long long>(sent.load()) - static_cast<long long>(t.size()),
                static_cast<unsigned long long>(wrong), static_cast<unsigned long long>(c.bytesDropped),
                static_cast<unsigned long long>(c.textLines), cpu, elapsed, 100.0 * cpu / elapsed);
    form.Open_Port_ButtonClick();
    ::close(master);
    // Exit code 0 needs as many samples as lines sent and each channel 1 value in its place.
    return sent.load() == t.size() && wrong == 0 ? 0 : 1;
}
