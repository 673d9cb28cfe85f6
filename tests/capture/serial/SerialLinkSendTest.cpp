// SerialLink's sending side over real pseudo-terminals: what is sent arrives whole and in order, sending
// never disturbs what is received, and a line that does not drain refuses more instead of blocking.
#include "BlockCollector.h"
#include "PtyMaster.h"
#include "SerialLink.h"
#include "SerialWriter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace tl {
namespace {

using test::BlockCollector;
using test::PtyMaster;
using test::waitFor;

QByteArray stream(qsizetype size) {
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 31 + i / 97) % 256);
    return bytes;
}

/// A set command as the variables panel sends it: 0x40, id, four value bytes, 0x29.
QByteArray command(int n) {
    return QByteArray("\x40", 1) + char(n % 16 + 1) + QByteArray::number(1000 + n % 9000).left(4) + char(0x29);
}

// The device streams at full speed while the program sends 300 commands: the received bytes are exactly
// the stream, and the device gets exactly the commands, in order.
TEST(SerialLinkSend, CommandsArriveWholeWhileAFullSpeedStreamIsReceived) {
    PtyMaster pty;
    ASSERT_TRUE(pty.valid());
    SerialLink link;
    BlockCollector got(link);
    ASSERT_TRUE(link.open(pty.slavePath(), 115200).ok);
    EXPECT_TRUE(link.canSend());
    EXPECT_FALSE(link.readOnly());
    EXPECT_TRUE(link.sendRefusal().isEmpty());

    const QByteArray sent = stream(400000);
    std::thread device([&] {
        for (qsizetype at = 0; at < sent.size(); at += 4000)
            pty.write(sent.mid(at, 4000));
    });
    QByteArray commands;
    for (int n = 0; n < 300; ++n) {
        const QByteArray c = command(n);
        ASSERT_TRUE(link.send(c)) << "command " << n;
        commands += c;
        if (n % 10 == 0)
            QCoreApplication::processEvents();
    }
    QByteArray heard;
    std::thread listener([&] { heard = pty.read(commands.size(), 5000); });
    const bool all = waitFor([&] { return got.bytes >= sent.size(); }, 120000);
    device.join();
    listener.join();
    ASSERT_TRUE(all) << got.bytes << " of " << sent.size();
    EXPECT_TRUE(got.joined() == sent);
    EXPECT_EQ(heard.size(), commands.size());
    EXPECT_TRUE(heard == commands);
    EXPECT_TRUE(got.lost.isEmpty());
}

// A device that never reads: send() keeps returning at once, refuses once the queue is full, and
// receiving goes on meanwhile; when the device reads again everything queued arrives and sending works.
TEST(SerialLinkSend, AStalledLineRefusesMoreButKeepsReceiving) {
    PtyMaster pty;
    ASSERT_TRUE(pty.valid());
    SerialLink link;
    BlockCollector got(link);
    ASSERT_TRUE(link.open(pty.slavePath(), 115200).ok);

    const QByteArray chunk = stream(4096);
    qsizetype queued = 0;
    bool refused = false;
    // The terminal's own buffers take some kilobytes first; the queue then fills within kMaxPending.
    for (int i = 0; i < 1000 && !refused; ++i) {
        if (link.send(chunk))
            queued += chunk.size();
        else
            refused = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(refused) << queued << " bytes queued without a refusal";
    EXPECT_GE(queued, static_cast<qsizetype>(SerialWriter::kMaxPending) - chunk.size());
    EXPECT_TRUE(link.canSend()) << "a full queue is no failure of the port";

    const QByteArray frames = stream(20000);
    ASSERT_TRUE(pty.write(frames));
    ASSERT_TRUE(waitFor([&] { return got.bytes >= frames.size(); }));
    EXPECT_TRUE(got.joined() == frames);

    const QByteArray drained = pty.read(queued, 5000);
    EXPECT_EQ(drained.size(), queued);
    for (qsizetype at = 0; at + chunk.size() <= drained.size(); at += chunk.size())
        ASSERT_TRUE(drained.mid(at, chunk.size()) == chunk) << "chunk at " << at;
    EXPECT_TRUE(waitFor([&] { return link.send(command(1)); }, 5000));
    EXPECT_EQ(pty.read(7, 5000), command(1));
}

// Closed, and after the device went away, the link refuses to send; a reopened link sends again.
TEST(SerialLinkSend, RefusesWhenClosedOrLostAndSendsAfterReopening) {
    SerialLink link;
    EXPECT_FALSE(link.canSend());
    EXPECT_FALSE(link.send(command(0)));
    {
        PtyMaster pty;
        ASSERT_TRUE(pty.valid());
        BlockCollector got(link);
        ASSERT_TRUE(link.open(pty.slavePath(), 115200).ok);
        pty.close();
        ASSERT_TRUE(waitFor([&] { return !got.lost.isEmpty(); }));
        EXPECT_FALSE(link.canSend());
        EXPECT_FALSE(link.send(command(0)));
    }
    PtyMaster pty;
    ASSERT_TRUE(pty.valid());
    ASSERT_TRUE(link.open(pty.slavePath(), 115200).ok);
    EXPECT_TRUE(link.send(command(2)));
    EXPECT_EQ(pty.read(7, 5000), command(2));
    link.close();
    EXPECT_FALSE(link.send(command(3)));
}

} // namespace
} // namespace tl
