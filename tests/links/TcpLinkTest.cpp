// The TCP client against a real listening socket on 127.0.0.1: byte-exact delivery, refused peers,
// and a peer that goes away and comes back while the link stays open.
#include "TcpLink.h"
#include "LinkCollector.h"
#include "RecordedBytes.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace tl {
namespace {

using test::LinkCollector;
using test::waitFor;

/// A device that listens: accepts one client at a time and keeps the newest.
class Peer {
public:
    // Port 0 lets the system choose a free port, which port() then returns. A given port is for a
    // peer that has to come back where the link expects it.
    bool listen(quint16 port = 0) {
        if (!server_.listen(QHostAddress::LocalHost, port))
            return false;
        // One signal can stand for several waiting connections, so the loop takes them all and the
        // last becomes the client. An earlier socket stays a child of the server and still adds to
        // the received bytes.
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
            while (QTcpSocket* s = server_.nextPendingConnection()) {
                client_ = s;
                ++accepted;
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] { received += s->readAll(); });
            }
        });
        return true;
    }
    quint16 port() const { return server_.serverPort(); }
    // The pointer stays set when the other end closes the connection, so the socket state has to
    // be checked as well.
    bool hasClient() const { return client_ && client_->state() == QAbstractSocket::ConnectedState; }
    // Needs an accepted client, so tests wait for hasClient() first. The flush hands the data to
    // the system now instead of at the next turn of the event loop.
    void send(const QByteArray& b) {
        client_->write(b);
        client_->flush();
    }
    /// Drops the client and stops listening, as a device that resets.
    void vanish() {
        // abort() drops the connection at once and discards unsent data. With the listening socket
        // closed too, later connection attempts are refused until some peer listens on the port
        // again.
        if (client_)
            client_->abort();
        client_ = nullptr;
        server_.close();
    }
    int accepted = 0;
    QByteArray received;

private:
    QTcpServer server_;
    QTcpSocket* client_ = nullptr; ///< owned by server_
};

HostPort local(quint16 port) {
    return {"127.0.0.1", port};
}

TEST(TcpLink, DeliversEveryByteInOrderWithArrivalTimes) {
    Peer peer;
    ASSERT_TRUE(peer.listen());
    TcpLink link(local(peer.port()));
    LinkCollector got(link);
    const auto r = link.open();
    ASSERT_TRUE(r.ok) << r.errorText.toStdString();
    EXPECT_TRUE(link.isOpen());
    EXPECT_EQ(link.description(), QStringLiteral("tcp 127.0.0.1:%1").arg(peer.port()));
    // open() can succeed before the peer's event loop has taken the connection, because the system
    // completes the handshake on its own. Sending before this wait would go through a null client.
    ASSERT_TRUE(waitFor([&] { return peer.hasClient(); }));

    QByteArray sent;
    // The term i * 7 repeats every 256 bytes, and i >> 9 adds one every 512, so byte 0 is 0 and
    // byte 512 is 1. Data displaced by one 4096-byte piece is off by 8 and cannot pass for the
    // right bytes.
    for (int i = 0; i < 1 << 20; ++i)
        sent += char(i * 7 + (i >> 9));
    for (qsizetype at = 0; at < sent.size(); at += 4096)
        peer.send(sent.mid(at, 4096));
    // Waiting for at least the full size lets surplus bytes end the wait too; the comparison below
    // then reports them.
    ASSERT_TRUE(waitFor([&] { return got.bytes >= sent.size(); }));
    EXPECT_EQ(got.joined(), sent);
    // Equal times are allowed, since two blocks can arrive within one tick of the clock.
    for (qsizetype i = 1; i < got.times.size(); ++i)
        EXPECT_LE(got.times[i - 1], got.times[i]);
    EXPECT_TRUE(got.interruptions.isEmpty());
    EXPECT_EQ(link.counters().bytes.load(), std::uint64_t(sent.size()));
    EXPECT_TRUE(link.healthText().contains(QStringLiteral("已连接")));
}

TEST(TcpLink, RefusedPeerFailsTheOpenWithTheAddress) {
    quint16 port = 0;
    {
        // Borrowing a port from the system and giving it back finds one that was free a moment
        // ago, where a fixed number could belong to another program.
        Peer probe;
        ASSERT_TRUE(probe.listen());
        port = probe.port();
    } // closed again: nothing listens there now
    TcpLink link(local(port));
    LinkCollector got(link);
    const auto r = link.open();
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.errorText.contains(QStringLiteral("127.0.0.1:%1").arg(port))) << r.errorText.toStdString();
    EXPECT_FALSE(link.isOpen());
    // Keeps the event loop running for a while, so that a reconnect wrongly started by the failed
    // open would have time to report something.
    QTest::qWait(200);
    EXPECT_TRUE(got.interruptions.isEmpty());
    EXPECT_TRUE(got.lost.isEmpty());
}

TEST(TcpLink, PeerThatGoesAwayIsReconnectedWhenItReturns) {
    Peer first;
    ASSERT_TRUE(first.listen());
    const quint16 port = first.port();
    TcpLink link(local(port));
    // Short pauses keep the retries frequent, so that the 600 ms wait further down spans several
    // of them.
    link.setBackoff(20, 200);
    LinkCollector got(link);
    ASSERT_TRUE(link.open().ok);
    ASSERT_TRUE(waitFor([&] { return first.hasClient(); }));
    first.send("before");
    // "before" has 6 bytes; with the 5 of "after" the total waited for later is 11.
    ASSERT_TRUE(waitFor([&] { return got.bytes == 6; }));

    first.vanish();
    ASSERT_TRUE(waitFor([&] { return got.interruptions.size() == 1; }));
    EXPECT_TRUE(link.isOpen()) << "the link stays open while it reconnects";
    EXPECT_FALSE(link.send("x")) << "nothing to send to while the peer is away";
    QTest::qWait(600); // several refused tries meanwhile
    EXPECT_EQ(got.interruptions.size(), 1) << "one outage, one report";
    EXPECT_EQ(got.resumes, 0);
    EXPECT_TRUE(link.healthText().contains(QStringLiteral("正在重连")));

    Peer back;
    // It has to be the same port, because the link keeps trying the address it was constructed
    // with.
    ASSERT_TRUE(back.listen(port));
    ASSERT_TRUE(waitFor([&] { return back.hasClient(); }, 5000)) << "not reconnected within the longest pause";
    // The peer accepting and the link reporting the resumption are separate events, so each gets
    // its own wait.
    ASSERT_TRUE(waitFor([&] { return got.resumes == 1; }));
    back.send("after");
    ASSERT_TRUE(waitFor([&] { return got.bytes == 11; }));
    EXPECT_EQ(got.joined(), QByteArrayLiteral("beforeafter"));
    // Counts the connection regained and not the tries: several were refused, yet the value is 1.
    EXPECT_EQ(link.counters().reconnects.load(), 1u);
    EXPECT_TRUE(got.lost.isEmpty());
}

TEST(TcpLink, RawRecordingGetsEveryByteHandedOver) {
    Peer peer;
    ASSERT_TRUE(peer.listen());
    TcpLink link(local(peer.port()));
    LinkCollector got(link);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tcp.tlraw"));
    // Recording starts before the link opens, so that the first bytes are caught as well.
    test::startRecording(link, path);
    ASSERT_TRUE(link.open().ok);
    ASSERT_TRUE(waitFor([&] { return peer.hasClient(); }));
    const QByteArray sent(300000, 'r');
    peer.send(sent);
    // The bytes may come in any number of blocks, as TCP keeps no boundaries, so only the total is
    // awaited and the record count is not checked.
    ASSERT_TRUE(waitFor([&] { return got.bytes == sent.size(); }));
    // Closing first means no more blocks come in while the recording is being stopped; the file is
    // read only after stop() has returned.
    link.close();
    const auto summary = link.recording().stop();
    EXPECT_TRUE(summary.ok) << summary.error;
    EXPECT_EQ(test::recordedBytes(path), sent);
}

TEST(TcpLink, SendReachesThePeer) {
    Peer peer;
    ASSERT_TRUE(peer.listen());
    TcpLink link(local(peer.port()));
    EXPECT_FALSE(link.send("early")) << "closed";
    ASSERT_TRUE(link.open().ok);
    EXPECT_TRUE(link.send("hello"));
    // Peer and link share this thread's event loop, so the text arrives only while waitFor runs,
    // possibly in pieces.
    ASSERT_TRUE(waitFor([&] { return peer.received == "hello"; }));
}

TEST(TcpLink, NothingArrivesAfterClose) {
    Peer peer;
    ASSERT_TRUE(peer.listen());
    TcpLink link(local(peer.port()));
    LinkCollector got(link);
    ASSERT_TRUE(link.open().ok);
    ASSERT_TRUE(waitFor([&] { return peer.hasClient(); }));
    peer.send(QByteArray(100000, 'a'));
    // Deliberately short: part of the data may still be on its way when the link closes.
    QTest::qWait(5);
    link.close();
    // Read after close(), because however much came before is fine. Only growth from here on is an
    // error.
    const qsizetype bytes = got.bytes;
    peer.send("late");
    peer.vanish();
    QTest::qWait(300);
    EXPECT_EQ(got.bytes, bytes);
    // A peer that vanishes after the link was closed on purpose is not an outage.
    EXPECT_TRUE(got.interruptions.isEmpty());
    EXPECT_FALSE(link.isOpen());
    EXPECT_TRUE(link.healthText().contains(QStringLiteral("未连接")));
}

} // namespace
} // namespace tl
