// A port that vanishes while open: reported once, the reader ends, the link is closed.
#include "BlockCollector.h"
#include "PtyMaster.h"
#include "SerialLink.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <thread>

namespace tl {
namespace {

using test::BlockCollector;
using test::PtyMaster;
using test::waitFor;
using namespace std::chrono_literals;

double processCpuSeconds() {
    timespec ts{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

/// After a loss: reported exactly once, link closed, reader finished, nothing more, no busy loop.
void expectCleanLoss(SerialLink& link, BlockCollector& got) {
    ASSERT_TRUE(waitFor([&] { return !got.lost.isEmpty(); }, 1000)) << "loss not reported within a second";
    EXPECT_FALSE(link.isOpen());
    EXPECT_FALSE(link.readerRunning());
    const qsizetype bytes = got.bytes;
    const double cpuBefore = processCpuSeconds();
    QTest::qWait(300);
    const double cpuUsed = processCpuSeconds() - cpuBefore;
    EXPECT_EQ(got.lost.size(), 1);
    EXPECT_EQ(got.bytes, bytes);
    EXPECT_LT(cpuUsed, 0.2) << "something keeps spinning after the loss";
    EXPECT_FALSE(got.lost.first().isEmpty());
    link.close(); // the window's close after the message is harmless
    EXPECT_EQ(got.lost.size(), 1);
}

TEST(SerialLinkLoss, PtyMasterClosedWhileOpen) {
    PtyMaster pty;
    ASSERT_TRUE(pty.valid());
    SerialLink link;
    BlockCollector got(link);
    ASSERT_TRUE(link.open(pty.slavePath(), 115200).ok);
    pty.write(QByteArrayLiteral("$before"));
    ASSERT_TRUE(waitFor([&] { return got.bytes == 7; }));
    pty.close();
    expectCleanLoss(link, got);
    EXPECT_EQ(got.joined(), QByteArrayLiteral("$before"));
}

// At 9600 baud a block waits 20 ms of silence: a hang-up 5 ms after the bytes finds them collected but
// not handed over. They must arrive before the loss, which closes the link and drops anything later.
// A reader starved past the hang-up loses the bytes to the kernel's flush, so there are three tries.
TEST(SerialLinkLoss, HangUpMidBlockDeliversTheCollectedBytesFirst) {
    QByteArray seen;
    for (int attempt = 0; attempt < 3 && seen != QByteArrayLiteral("$partial"); ++attempt) {
        PtyMaster pty;
        ASSERT_TRUE(pty.valid());
        SerialLink link;
        BlockCollector got(link);
        ASSERT_TRUE(link.open(pty.slavePath(), 9600).ok);
        pty.write(QByteArrayLiteral("$partial"));
        std::this_thread::sleep_for(5ms);
        pty.close();
        expectCleanLoss(link, got);
        seen = got.joined();
    }
    EXPECT_EQ(seen, QByteArrayLiteral("$partial"));
}

TEST(SerialLinkLoss, SocatKilledWhileOpen) {
    const QString socat = QStandardPaths::findExecutable(QStringLiteral("socat"));
    if (socat.isEmpty())
        GTEST_SKIP() << "socat not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString a = dir.filePath(QStringLiteral("ttyA"));
    const QString b = dir.filePath(QStringLiteral("ttyB"));
    QProcess proc;
    proc.start(socat, {QStringLiteral("pty,raw,echo=0,link=") + a, QStringLiteral("pty,raw,echo=0,link=") + b});
    ASSERT_TRUE(proc.waitForStarted());
    ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(a) && QFileInfo::exists(b); }));

    SerialLink link;
    BlockCollector got(link);
    const SerialLink::OpenResult r = link.open(a, 128000);
    ASSERT_TRUE(r.ok) << r.errorText.toStdString();

    // The far end of the pair stands for the device.
    QFile device(b);
    ASSERT_TRUE(device.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    ASSERT_EQ(device.write("$hello"), 6);
    ASSERT_TRUE(waitFor([&] { return got.bytes == 6; }));
    EXPECT_EQ(got.joined(), QByteArrayLiteral("$hello"));

    proc.kill();
    ASSERT_TRUE(proc.waitForFinished());
    expectCleanLoss(link, got);
}

TEST(SerialLinkLoss, ReopenAfterLossWorks) {
    SerialLink link;
    BlockCollector got(link);
    {
        PtyMaster pty;
        ASSERT_TRUE(pty.valid());
        ASSERT_TRUE(link.open(pty.slavePath(), 115200).ok);
    }
    ASSERT_TRUE(waitFor([&] { return got.lost.size() == 1; }, 1000));
    PtyMaster next;
    ASSERT_TRUE(next.valid());
    ASSERT_TRUE(link.open(next.slavePath(), 115200).ok);
    next.write(QByteArrayLiteral("again"));
    ASSERT_TRUE(waitFor([&] { return got.bytes == 5; }));
    EXPECT_EQ(got.lost.size(), 1);
}

} // namespace
} // namespace tl
