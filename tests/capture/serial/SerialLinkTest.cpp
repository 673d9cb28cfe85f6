// SerialLink over real pseudo-terminals: delivery, block boundaries, read intervals and open failures.
#include "SerialLink.h"
#include "BlockCollector.h"
#include "PortList.h"
#include "PtyMaster.h"
#include "SerialSettings.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace tl {
namespace {

using test::BlockCollector;
using test::PtyMaster;
using test::waitFor;
using namespace std::chrono_literals;

QByteArray pattern(qsizetype size) {
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 7 + i / 251) % 256);
    return bytes;
}

/// A ten-channel frame: 0x24, ten floats, trailer 41.
QByteArray frame(int seq) {
    QByteArray f(42, '\0');
    f[0] = 0x24;
    for (int i = 1; i < 41; ++i)
        f[i] = static_cast<char>(seq * 13 + i);
    f[41] = 41;
    return f;
}

void expectBlockSizes(const BlockCollector& c) {
    for (const QByteArray& b : c.blocks) {
        EXPECT_GE(b.size(), 1);
        EXPECT_LE(b.size(), 1024);
    }
}

TEST(SerialLink, OpensEveryListedRateAndCustomRates) {
    PtyMaster pty;
    ASSERT_TRUE(pty.valid());
    QStringList rates = SerialSettings::baudRates();
    rates << QStringLiteral("1000000") << QStringLiteral("2000000");
    for (const QString& rate : rates) {
        SerialLink link;
        const SerialLink::OpenResult r = link.open(pty.slavePath(), rate.toInt());
        EXPECT_TRUE(r.ok) << rate.toStdString() << ": " << r.errorText.toStdString();
        EXPECT_TRUE(link.isOpen());
        EXPECT_TRUE(link.readerRunning());
        EXPECT_EQ(link.baudRate(), rate.toInt());
        link.close();
        EXPECT_FALSE(link.isOpen());
        EXPECT_FALSE(link.readerRunning());
        link.close(); // twice is harmless
    }
}

// 100,000 ten-channel frames as fast as the pty carries them: byte-exact, in order, in blocks of at most 1024.
TEST(SerialLink, KeepsUpWithAFullSpeedStream) {
    PtyMaster pty;
    ASSERT_TRUE(pty.valid());
    SerialLink link;
    BlockCollector got(link);
    ASSERT_TRUE(link.open(pty.slavePath(), 256000).ok);

    QByteArray sent;
    sent.reserve(100000 * 42);
    for (int i = 0; i < 100000; ++i)
        sent += frame(i);
    std::thread writer([&] {
        for (qsizetype at = 0; at < sent.size(); at += 4200)
            pty.write(sent.mid(at, 4200));
    });
    const bool all = waitFor([&] { return got.bytes >= sent.size(); }, 120000);
    writer.join();
    ASSERT_TRUE(all) << got.bytes << " of " << sent.size();
    EXPECT_EQ(got.bytes, sent.size());
    EXPECT_TRUE(got.joined() == sent);
    expectBlockSizes(got);
    EXPECT_GE(got.blocks.size(), sent.size() / 1024);
}

TEST(SerialLink, BurstsSeparatedBySilenceArriveAsSeparateBlocks) {
    PtyMaster pty;
    ASSERT_TRUE(pty.valid());
    SerialLink link;
    BlockCollector got(link);
    ASSERT_TRUE(link.open(pty.slavePath(), 115200).ok);

    constexpr int kFrames = 20;
    std::thread writer([&] {
        for (int i = 0; i < kFrames; ++i) {
            pty.write(frame(i));
            std::this_thread::sleep_for(15ms);
        }
    });
    const bool all = waitFor([&] { return got.bytes >= kFrames * 42; });
    writer.join();
    ASSERT_TRUE(all);
    // Every block ends where a frame ends. A reader thread starved for longer than a gap (a loaded
    // machine) may see two bursts as one; that must stay the exception.
    int next = 0;
    for (const QByteArray& block : got.blocks) {
        QByteArray expected;
        while (expected.size() < block.size() && next < kFrames)
            expected += frame(next++);
        ASSERT_EQ(block, expected) << "block ending at frame " << next;
    }
    EXPECT_EQ(next, kFrames);
    EXPECT_GE(got.blocks.size(), kFrames * 3 / 4);
}

// Bursts written in small pieces back to back are read as a dense line (the reader naps between reads to
// take many bytes per wake); a pause of three read intervals between bursts still ends a block, and no
// block holds bytes from both sides of a pause. A starved reader may join two bursts now and then.
TEST(SerialLink, DenseBurstsKeepTheirPausesAsBlockEnds) {
    PtyMaster pty;
    ASSERT_TRUE(pty.valid());
    SerialLink link;
    BlockCollector got(link);
    ASSERT_TRUE(link.open(pty.slavePath(), 115200).ok);

    constexpr int kBursts = 12;
    constexpr qsizetype kBurst = 2100;
    const QByteArray sent = pattern(kBursts * kBurst);
    std::thread writer([&] {
        for (int b = 0; b < kBursts; ++b) {
            for (qsizetype at = 0; at < kBurst; at += 21)
                pty.write(sent.mid(b * kBurst + at, 21));
            std::this_thread::sleep_for(3ms);
        }
    });
    const bool all = waitFor([&] { return got.bytes >= sent.size(); });
    writer.join();
    ASSERT_TRUE(all);
    ASSERT_TRUE(got.joined() == sent);
    int joinedPauses = 0; // pauses with bytes of both sides in one block
    qsizetype at = 0;
    for (const QByteArray& block : got.blocks) {
        const qsizetype end = at + block.size();
        joinedPauses += int((end - 1) / kBurst - at / kBurst);
        at = end;
    }
    EXPECT_LE(joinedPauses, kBursts / 4) << got.blocks.size() << " blocks";
}

/// Writes `count` single bytes `gap` apart at `baud`: the blocks must come while the writing goes on, hold
/// the bytes in order and stay under `maxBlock` bytes each, which only the collecting limit ensures.
void expectTrickleCutByTheLimit(int baud, qsizetype count, std::chrono::microseconds gap, qsizetype maxBlock) {
    PtyMaster pty;
    ASSERT_TRUE(pty.valid());
    SerialLink link;
    BlockCollector got(link);
    std::atomic<bool> writing{true};
    int blocksWhileWriting = 0;
    got.onEach = [&](const QByteArray&) { blocksWhileWriting += writing.load() ? 1 : 0; };
    ASSERT_TRUE(link.open(pty.slavePath(), baud).ok);

    const QByteArray sent = pattern(count);
    std::thread writer([&] {
        for (char c : sent) {
            pty.write(QByteArray(1, c));
            std::this_thread::sleep_for(gap);
        }
        writing = false;
    });
    const bool all = waitFor([&] { return got.bytes >= sent.size(); });
    writer.join();
    ASSERT_TRUE(all);
    EXPECT_TRUE(got.joined() == sent);
    EXPECT_GE(blocksWhileWriting, 3);
    for (const QByteArray& b : got.blocks)
        EXPECT_LT(b.size(), maxBlock);
}

// A byte every half millisecond never leaves the line silent for the 1 ms interval; the collecting
// limit still hands blocks over while the stream goes on (far below the 1024 bytes that would end a
// block without the limit).
TEST(SerialLink, ContinuousTrickleIsDeliveredWhileItFlows) {
    expectTrickleCutByTheLimit(115200, 800, 500us, 400);
}

// On a slow line the 20 ms interval never passes between bytes 5 ms apart; the 40 ms collecting limit
// still ends each block, counted from its first byte (about 8 bytes per 40 ms; without the limit one
// block of all 120).
TEST(SerialLink, SlowLineTrickleIsCutByTheCollectingLimit) {
    expectTrickleCutByTheLimit(9600, 120, 5ms, 60);
}

// A 10 ms pause splits a block only where the read interval is shorter than the pause. A loaded
// machine can stretch the pause past the long interval or starve the reader through the short one,
// so each rate gets three tries; a reader that ignored the rate would fail every one of them.
TEST(SerialLink, ReadIntervalFollowsTheBaudRate) {
    struct Case {
        int baud;
        int blocks;
    };
    const Case cases[] = {{4800, 1}, {9600, 1}, {19200, 2}, {115200, 2}};
    for (const Case& c : cases) {
        std::vector<qsizetype> seen;
        for (int attempt = 0; attempt < 3; ++attempt) {
            PtyMaster pty;
            ASSERT_TRUE(pty.valid());
            SerialLink link;
            BlockCollector got(link);
            ASSERT_TRUE(link.open(pty.slavePath(), c.baud).ok);
            pty.write(QByteArrayLiteral("abcde"));
            std::this_thread::sleep_for(10ms);
            pty.write(QByteArrayLiteral("fghij"));
            ASSERT_TRUE(waitFor([&] { return got.bytes >= 10; }));
            QTest::qWait(60); // nothing else may follow
            ASSERT_EQ(got.joined(), QByteArrayLiteral("abcdefghij")) << c.baud;
            seen.push_back(got.blocks.size());
            if (seen.back() == c.blocks)
                break;
        }
        EXPECT_EQ(seen.back(), c.blocks) << c.baud << " baud, " << seen.size() << " tries";
    }
}

TEST(SerialLink, OpenFailures) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString regular = dir.filePath(QStringLiteral("capture.csv"));
    QFile file(regular);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    const QString openError = QStringLiteral("端口打开错误！");
    const QString notComm = QStringLiteral("File handle is not a comm handle ");
    const std::pair<QString, QString> cases[] = {
        {PortList::noPortEntry(), openError},
        {QString(), openError},
        {dir.filePath(QStringLiteral("ttyGone")), openError},
        {QStringLiteral("ttyTracelynxNone"), openError},
        {QStringLiteral("/dev/null"), notComm},
        {regular, notComm},
    };
    for (const auto& [port, text] : cases) {
        SerialLink link;
        const SerialLink::OpenResult r = link.open(port, 115200);
        EXPECT_FALSE(r.ok) << port.toStdString();
        EXPECT_EQ(r.errorText, text) << port.toStdString() << ": " << r.errorText.toStdString();
        EXPECT_FALSE(link.isOpen());
        EXPECT_FALSE(link.readerRunning());
    }
}

TEST(SerialLink, SecondOpenOfTheSamePortIsBusy) {
    PtyMaster pty;
    ASSERT_TRUE(pty.valid());
    SerialLink first, second;
    ASSERT_TRUE(first.open(pty.slavePath(), 115200).ok);
    const SerialLink::OpenResult r = second.open(pty.slavePath(), 115200);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.errorText, QStringLiteral("端口打开错误！\n该端口正被其他程序占用。"));
    EXPECT_FALSE(second.isOpen());
    first.close();
    EXPECT_TRUE(second.open(pty.slavePath(), 115200).ok) << "the port is free again after close";
}

TEST(SerialLink, NothingArrivesAfterClose) {
    PtyMaster pty;
    ASSERT_TRUE(pty.valid());
    SerialLink link;
    BlockCollector got(link);
    ASSERT_TRUE(link.open(pty.slavePath(), 256000).ok);
    std::atomic<bool> run{true};
    std::thread writer([&] {
        const QByteArray chunk = pattern(4096);
        while (run)
            pty.tryWrite(chunk, 10);
    });
    ASSERT_TRUE(waitFor([&] { return got.bytes > 50000; }));
    link.close(); // blocks of this open may still be queued for delivery
    const qsizetype atClose = got.bytes;
    QTest::qWait(100);
    EXPECT_EQ(got.bytes, atClose);
    EXPECT_TRUE(got.lost.isEmpty());
    run = false;
    writer.join();
}

TEST(SerialLink, ReopenDeliversOnlyTheNewSession) {
    PtyMaster pty;
    ASSERT_TRUE(pty.valid());
    SerialLink link;
    BlockCollector got(link);
    ASSERT_TRUE(link.open(pty.slavePath(), 115200).ok);
    pty.write(QByteArrayLiteral("old"));
    std::this_thread::sleep_for(20ms);                // let the reader queue the block
    ASSERT_TRUE(link.open(pty.slavePath(), 9600).ok); // closes first; pending input is discarded
    QTest::qWait(30);
    pty.write(QByteArrayLiteral("new"));
    ASSERT_TRUE(waitFor([&] { return got.bytes >= 3; }));
    QTest::qWait(60);
    EXPECT_EQ(got.joined(), QByteArrayLiteral("new"));
    EXPECT_EQ(link.baudRate(), 9600);
}

TEST(SerialLink, DestructorClosesAnOpenPort) {
    PtyMaster pty;
    ASSERT_TRUE(pty.valid());
    {
        SerialLink link;
        ASSERT_TRUE(link.open(pty.slavePath(), 115200).ok);
    }
    SerialLink again;
    EXPECT_TRUE(again.open(pty.slavePath(), 115200).ok);
}

// Blocks read back to back reach the window together; a receiver that closes the link on one of them
// gets none of the rest.
TEST(SerialLink, CloseFromAReceiverStopsTheBlocksThatCameWithIt) {
    PtyMaster pty;
    ASSERT_TRUE(pty.valid());
    SerialLink link;
    BlockCollector got(link);
    ASSERT_TRUE(link.open(pty.slavePath(), 256000).ok);
    qsizetype atClose = -1;
    got.onEach = [&](const QByteArray&) {
        if (got.bytes > 20000 && atClose < 0) {
            link.close();
            atClose = got.bytes;
        }
    };
    std::atomic<bool> run{true};
    std::thread writer([&] {
        const QByteArray chunk = pattern(8192);
        while (run)
            pty.tryWrite(chunk, 10);
    });
    ASSERT_TRUE(waitFor([&] { return atClose >= 0; }));
    QTest::qWait(100);
    EXPECT_EQ(got.bytes, atClose);
    EXPECT_TRUE(got.lost.isEmpty());
    run = false;
    writer.join();
}

} // namespace
} // namespace tl
