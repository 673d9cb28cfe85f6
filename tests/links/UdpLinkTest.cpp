// The UDP listener against real datagrams on loopback: one datagram is one block, sizes kept,
// addresses bound as asked, ports in use refused.
#include "UdpLink.h"
#include "LinkCollector.h"
#include "RecordedBytes.h"

#include <QNetworkDatagram>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <gtest/gtest.h>

namespace tl {
namespace {

using test::LinkCollector;
using test::waitFor;

TEST(UdpLink, EachDatagramIsOneBlock) {
    // With port 0 the system picks the port, so boundPort() is asked for it only after open().
    UdpLink link(HostPort{"127.0.0.1", 0});
    LinkCollector got(link);
    const auto r = link.open();
    ASSERT_TRUE(r.ok) << r.errorText.toStdString();
    ASSERT_NE(link.boundPort(), 0);

    QUdpSocket sender;
    // The sizes run from 1 byte to 65507, the most an IPv4 datagram can carry: 65535 less 20 bytes
    // of IP header and 8 of UDP header. The empty one sits in the middle, so that datagrams follow
    // it.
    const QList<QByteArray> sent{QByteArray(1, '$'), QByteArray(42, 'f'), QByteArray(), QByteArray(1400, 'm'),
                                 QByteArray(65507, 'x')};
    for (const QByteArray& d : sent)
        ASSERT_EQ(sender.writeDatagram(d, QHostAddress::LocalHost, link.boundPort()), d.size());
    const QList<QByteArray> nonEmpty{sent[0], sent[1], sent[3], sent[4]};
    // All 5 datagrams must be counted, but 4 blocks are enough, since the test leaves open whether
    // the empty one is handed on as a block.
    ASSERT_TRUE(waitFor([&] { return link.counters().datagrams.load() == 5 && got.blocks.size() >= 4; }));
    QTest::qWait(50);
    // An empty datagram carries nothing to decode, but is counted.
    QList<QByteArray> seen;
    // Leaves out an empty block if there is one, so the comparison covers the four with content,
    // in order.
    for (const QByteArray& b : got.blocks)
        if (!b.isEmpty())
            seen << b;
    EXPECT_EQ(seen, nonEmpty);
    EXPECT_EQ(got.times.size(), got.blocks.size());
    EXPECT_TRUE(link.healthText().contains(QStringLiteral("5 个数据报")));
}

TEST(UdpLink, RawRecordingKeepsDatagramBoundaries) {
    UdpLink link(HostPort{"127.0.0.1", 0});
    LinkCollector got(link);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("udp.tlraw"));
    test::startRecording(link, path);
    ASSERT_TRUE(link.open().ok);
    QUdpSocket sender;
    // The texts have different lengths, and run together they would read the same from one merged
    // record. That is why the record count is checked besides the bytes.
    for (const char* d : {"$frame-one", "$two", "$three"})
        sender.writeDatagram(d, QHostAddress::LocalHost, link.boundPort());
    ASSERT_TRUE(waitFor([&] { return got.blocks.size() == 3; }));
    link.close();
    link.recording().stop();
    int records = 0;
    EXPECT_EQ(test::recordedBytes(path, &records), QByteArrayLiteral("$frame-one$two$three"));
    EXPECT_EQ(records, 3);
}

TEST(UdpLink, BoundToLoopbackIgnoresOtherAddressesAndPortInUseIsRefused) {
    UdpLink link(HostPort{"127.0.0.1", 0});
    LinkCollector got(link);
    ASSERT_TRUE(link.open().ok);
    EXPECT_EQ(link.description(), QStringLiteral("udp 127.0.0.1:%1").arg(link.boundPort()));
    QUdpSocket sender;
    // Sent before the datagram that should arrive: if the link heard this address, "elsewhere"
    // would be likely to show up as the first block.
    sender.writeDatagram("elsewhere", QHostAddress(QStringLiteral("127.0.0.2")), link.boundPort());
    sender.writeDatagram("here", QHostAddress::LocalHost, link.boundPort());
    ASSERT_TRUE(waitFor([&] { return got.blocks.size() == 1; }));
    QTest::qWait(50);
    EXPECT_EQ(got.blocks, QList<QByteArray>{"here"});

    // The first link is still open and holds the port, so this open must fail, with the port
    // number in its message.
    UdpLink second(HostPort{"127.0.0.1", link.boundPort()});
    const auto r = second.open();
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.errorText.contains(QStringLiteral("%1").arg(link.boundPort()))) << r.errorText.toStdString();
    EXPECT_FALSE(second.isOpen());

    // The constructor takes any text as host; a bad address shows only when the link is opened.
    UdpLink bad(HostPort{"not-an-address", 5000});
    EXPECT_FALSE(bad.open().ok);
}

TEST(UdpLink, AnyAddressHearsLoopbackAndCloseStopsDelivery) {
    UdpLink link(HostPort{"", 0});
    LinkCollector got(link);
    ASSERT_TRUE(link.open().ok);
    EXPECT_TRUE(link.description().startsWith(QStringLiteral("udp *:")));
    QUdpSocket sender;
    sender.writeDatagram("one", QHostAddress(QStringLiteral("127.0.0.2")), link.boundPort());
    ASSERT_TRUE(waitFor([&] { return got.blocks.size() == 1; }));
    // Kept from before the close, so that the second datagram goes to exactly the port that was
    // listening.
    const quint16 port = link.boundPort();
    link.close();
    sender.writeDatagram("two", QHostAddress::LocalHost, port);
    QTest::qWait(200);
    EXPECT_EQ(got.blocks, QList<QByteArray>{"one"});
}

} // namespace
} // namespace tl
