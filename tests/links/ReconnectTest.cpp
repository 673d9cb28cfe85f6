// A serial device that vanishes and returns, played by socat's pseudo-terminal pair: the watcher
// reopens it (same path, or renumbered and found by its by-id link) and a gap mark goes where
// samples were lost.
#include "FrameBytes.h"
#include "FrameDecoder.h"
#include "LinkCollector.h"
#include "ReconnectWatcher.h"
#include "SampleModel.h"
#include "SerialByteLink.h"
#include "SerialDeviceScan.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include <unistd.h>

namespace tl {
namespace {

using test::LinkCollector;
using test::SerialByteLink;
using test::waitFor;

/// socat's linked pair: `device` is the end the program opens, the other end stands for the board.
class VirtualDevice {
public:
    VirtualDevice(QString device, QString board) : device_(std::move(device)), board_(std::move(board)) {}
    ~VirtualDevice() { unplug(); }

    // Returns once both links lead to existing terminals: exists() follows a link, so a dangling
    // one does not count. Opening the device earlier could fail.
    bool plug() {
        proc_.start(QStringLiteral("socat"), {QStringLiteral("pty,raw,echo=0,link=") + device_,
                                              QStringLiteral("pty,raw,echo=0,link=") + board_});
        return proc_.waitForStarted() &&
               waitFor([&] { return QFileInfo::exists(device_) && QFileInfo::exists(board_); }, 5000);
    }
    void unplug() {
        // The board end is closed first, so that after the next plug() send() opens the new
        // terminal instead of writing to the old one.
        out_.close();
        // This makes a repeated call harmless, such as the destructor running after a test has
        // already unplugged the device.
        if (proc_.state() == QProcess::NotRunning)
            return;
        proc_.kill();
        proc_.waitForFinished();
        QFile::remove(device_); // socat leaves its links when killed
        QFile::remove(board_);
    }
    bool send(const QByteArray& bytes) {
        // The board end is opened on the first send after a plug(). Unbuffered writing passes the
        // bytes on at once, with no flush needed.
        if (!out_.isOpen()) {
            out_.setFileName(board_);
            if (!out_.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
                return false;
        }
        return out_.write(bytes) == bytes.size();
    }
    // Resolves the link to the real terminal node, which the by-id links in the tests point at.
    // The result is empty once the link is gone.
    QString node() const { return QFileInfo(device_).canonicalFilePath(); }

private:
    QString device_, board_;
    QProcess proc_;
    QFile out_;
};

QByteArray frame(float a, float b) {
    const auto f = makeFrame({a, b});
    return QByteArray(reinterpret_cast<const char*>(f.data()), qsizetype(f.size()));
}

/// Frames decoded into the model, as the capture does it.
class ModelFeed : public FrameSink {
public:
    void onFrame(const std::uint8_t* f, std::uint16_t length) override {
        float v[10];
        // Two of the bytes are not values, one before them and one after: a frame of two floats
        // has length 10, and (10 - 2) / 4 = 2. The array holds ten values, so a frame may be at
        // most 42 bytes long.
        const int n = (length - 2) / 4;
        // The values start at an odd offset, so they are copied bytewise instead of being read
        // through a float pointer.
        std::memcpy(v, f + 1, std::size_t(n) * 4);
        model.append(std::span<const float>(v, std::size_t(n)), 0);
    }
    void feed(const QByteArray& b) {
        // The decoder gets this object as its sink and calls onFrame() for the frames it finds. It
        // is kept between blocks, so a frame may be spread over two of them.
        decoder.feed(reinterpret_cast<const std::uint8_t*>(b.constData()), std::size_t(b.size()), *this);
    }
    SampleModel model;
    FrameDecoder decoder;
};

class Reconnect : public ::testing::Test {
protected:
    void SetUp() override {
        if (QStandardPaths::findExecutable(QStringLiteral("socat")).isEmpty())
            GTEST_SKIP() << "socat not installed";
        ASSERT_TRUE(dir_.isValid());
        // The folder exists but is empty, so a test that adds no link there runs with a device
        // that has no by-id name.
        ASSERT_TRUE(QDir().mkpath(byId()));
    }
    QString path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }
    QString byId() const { return dir_.filePath(QStringLiteral("by-id")); }

    /// Points `link` at what the scan finds for the remembered device.
    void watch(ReconnectWatcher& watcher, SerialByteLink& link, SerialDeviceScan& scan) {
        watcher.setPauses(20, 100);
        // Returning false keeps the watcher from opening the link in that round; when the device
        // is found, the port is set before true is returned. The lambda holds references, so link
        // and scan must outlive the watcher, which is why the tests declare the watcher after
        // them.
        watcher.setPrepare([&link, &scan] {
            const QString p = scan.locate();
            if (p.isEmpty())
                return false;
            link.setPort(p);
            return true;
        });
    }

    QTemporaryDir dir_;
};

TEST_F(Reconnect, SamePathComesBackWithAGapMarkWhereSamplesWereLost) {
    VirtualDevice board(path("ttyA"), path("boardA"));
    ASSERT_TRUE(board.plug());
    SerialByteLink link(path("ttyA"));
    SerialDeviceScan scan(byId());
    ReconnectWatcher watcher(link);
    watch(watcher, link, scan);
    ModelFeed feed;
    QStringList waits;
    QObject::connect(&link, &ByteLink::blockReceived, [&](const QByteArray& b, qint64) { feed.feed(b); });
    QObject::connect(&watcher, &ReconnectWatcher::waitingForLink, [&](const QString& r) { waits << r; });
    QObject::connect(&watcher, &ReconnectWatcher::reconnected, [&] {
        // The reset drops a frame cut off by the loss, so its first half is not joined to bytes
        // that arrive after the reconnect.
        feed.decoder.reset();
        feed.model.markGap();
    });

    ASSERT_TRUE(link.open().ok);
    // The scan has to remember the device while it is plugged in, since locate() later searches
    // for what was noted here.
    scan.remember(path("ttyA"));
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(board.send(frame(float(i), 1)));
    // The three samples must be in the model before the device goes away, or the gap would not
    // fall at index 3.
    ASSERT_TRUE(waitFor([&] { return feed.model.trace(0).size() == 3; }));

    board.unplug();
    ASSERT_TRUE(waitFor([&] { return waits.size() == 1; }, 3000)) << "loss not seen";
    EXPECT_FALSE(link.isOpen());
    // Tries go up although the link is not opened: a round in which the device is not found counts
    // as well. That is why opens can still be 1 below.
    ASSERT_TRUE(waitFor([&] { return watcher.tries() >= 3; }, 3000)) << "the watcher gave up";
    EXPECT_TRUE(watcher.waiting());
    EXPECT_EQ(link.opens, 1) << "no open while the device is away";

    ASSERT_TRUE(board.plug());
    ASSERT_TRUE(waitFor([&] { return link.isOpen(); }, 3000)) << "not reopened";
    EXPECT_FALSE(watcher.waiting());
    QTest::qWait(50);
    for (int i = 3; i < 5; ++i)
        ASSERT_TRUE(board.send(frame(float(i), 1)));
    ASSERT_TRUE(waitFor([&] { return feed.model.trace(0).size() == 5; }));
    // The mark is the index of the first sample after the loss: samples 0 to 2 came before it, 3
    // and 4 after.
    EXPECT_EQ(feed.model.gaps(), std::vector<std::size_t>{3});
    // One loss is announced once, no matter how many tries follow.
    EXPECT_EQ(waits.size(), 1);
}

TEST_F(Reconnect, RenumberedDeviceIsFoundByItsByIdLink) {
    const QString stable = byId() + QStringLiteral("/usb-Orb_Scope_A1B2-if00");
    auto first = std::make_unique<VirtualDevice>(path("ttyACM0"), path("board0"));
    ASSERT_TRUE(first->plug());
    // The test makes the by-id link itself, pointing at the real terminal node, in the role udev
    // plays for a USB device.
    ASSERT_EQ(::symlink(first->node().toLocal8Bit().constData(), stable.toLocal8Bit().constData()), 0);
    SerialByteLink link(path("ttyACM0"));
    SerialDeviceScan scan(byId());
    ReconnectWatcher watcher(link);
    watch(watcher, link, scan);
    LinkCollector got(link);
    ASSERT_TRUE(link.open().ok);
    // Both the path and its by-id link must exist at this point, because the scan finds the stable
    // name by matching the two.
    scan.remember(path("ttyACM0"));
    EXPECT_EQ(scan.remembered().byIdLink, stable.toStdString());

    first->unplug();
    // A by-id link disappears with its device. It also has to go because symlink() fails if the
    // name still exists when the device returns.
    QFile::remove(stable);
    ASSERT_TRUE(waitFor([&] { return watcher.waiting(); }, 3000));

    // Another device takes the old name meanwhile: not ours, not opened, neither before its by-id
    // name is made nor after.
    VirtualDevice stranger(path("ttyACM0"), path("boardX"));
    ASSERT_TRUE(stranger.plug());
    // The old path exists again but has no by-id link yet. A device remembered by its stable name
    // must not be replaced by whatever sits on that path, so the watcher has to keep waiting.
    QTest::qWait(300);
    EXPECT_FALSE(link.isOpen()) << "a nameless device on the old path was opened";
    ASSERT_EQ(::symlink(stranger.node().toLocal8Bit().constData(),
                        (byId() + QStringLiteral("/usb-Other_Thing_ZZ99-if00")).toLocal8Bit().constData()),
              0);
    QTest::qWait(300);
    EXPECT_FALSE(link.isOpen()) << "a stranger on the old path was opened";

    // The stranger still holds ttyACM0, so the by-id link is the one way to learn that the device
    // is now behind ttyACM1.
    VirtualDevice back(path("ttyACM1"), path("board1"));
    ASSERT_TRUE(back.plug());
    ASSERT_EQ(::symlink(back.node().toLocal8Bit().constData(), stable.toLocal8Bit().constData()), 0);
    ASSERT_TRUE(waitFor([&] { return link.isOpen(); }, 3000)) << "renumbered device not found";
    QTest::qWait(50);
    ASSERT_TRUE(back.send("$back"));
    // Five bytes are the length of "$back". They were written to the returned device's board end,
    // so their arrival proves the link opened that device and not the stranger.
    ASSERT_TRUE(waitFor([&] { return got.bytes == 5; }));
    EXPECT_EQ(got.joined(), QByteArrayLiteral("$back"));
}

TEST_F(Reconnect, OffOrStoppedMeansALossStaysALoss) {
    VirtualDevice board(path("ttyA"), path("boardA"));
    ASSERT_TRUE(board.plug());
    SerialByteLink link(path("ttyA"));
    SerialDeviceScan scan(byId());
    ReconnectWatcher watcher(link);
    watch(watcher, link, scan);
    int reconnects = 0;
    QObject::connect(&watcher, &ReconnectWatcher::reconnected, [&] { ++reconnects; });

    // Switched off before the loss, the watcher must neither start waiting nor reopen the link
    // when the device is back on its old path.
    watcher.setEnabled(false);
    ASSERT_TRUE(link.open().ok);
    board.unplug();
    QTest::qWait(300);
    EXPECT_FALSE(watcher.waiting());
    ASSERT_TRUE(board.plug());
    QTest::qWait(300);
    EXPECT_FALSE(link.isOpen());

    watcher.setEnabled(true);
    // The link is still closed from the first loss, so the test opens it again itself before
    // causing the second one.
    ASSERT_TRUE(link.open().ok);
    board.unplug();
    ASSERT_TRUE(waitFor([&] { return watcher.waiting(); }, 3000));
    watcher.stop(); // the user closed the port meanwhile
    ASSERT_TRUE(board.plug());
    QTest::qWait(300);
    EXPECT_FALSE(link.isOpen());
    // The count covers both parts of the test, so a reconnect that was announced and then undone
    // would show here too.
    EXPECT_EQ(reconnects, 0);
}

} // namespace
} // namespace tl
