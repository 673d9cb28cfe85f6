// The MQTT subscription against a real mosquitto broker on loopback: wildcards, one payload per
// block, credentials, TLS, and a broker that goes away and comes back.
#include "MqttLink.h"
#include "LinkCollector.h"
#include "MosquittoBroker.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tl {
namespace {

using test::LinkCollector;
using test::MosquittoBroker;
using test::waitFor;

MqttAddress address(const QString& url) {
    const auto r = parseMqttUrl(url.toStdString(), TopicUse::Subscribe);
    // EXPECT records the parse failure without ending the test, and value_or() then supplies a
    // default address, so an empty optional is never read.
    EXPECT_TRUE(r) << r.error;
    return r.value.value_or(MqttAddress{});
}

/// Publishes one message with Debian's own client, so the link is checked against another implementation.
bool publish(const MosquittoBroker& broker, const QString& topic, const QByteArray& payload,
             const QStringList& extra = {}) {
    // The payload travels through a file because a command-line argument would end at its first
    // zero byte.
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("payload")));
    if (!f.open(QIODevice::WriteOnly) || f.write(payload) != payload.size())
        return false;
    // Closing flushes QFile's buffer, so the client finds the whole payload when it opens the
    // file.
    f.close();
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("mosquitto_pub"),
            QStringList{QStringLiteral("-h"), QStringLiteral("127.0.0.1"), QStringLiteral("-p"),
                        QString::number(broker.port()), QStringLiteral("-t"), topic, QStringLiteral("-f"),
                        f.fileName()} +
                extra);
    // waitForFinished() is also false when the client could not be started, so a missing
    // mosquitto_pub fails the test rather than passing silently.
    const bool done = p.waitForFinished(10000) && p.exitCode() == 0;
    if (!done)
        ADD_FAILURE() << p.readAll().toStdString();
    return done;
}

class MqttLinkTest : public ::testing::Test {
protected:
    // A skip raised in SetUp() keeps the test body from running, so the tests need no check of
    // their own.
    void SetUp() override {
        if (!MosquittoBroker::installed())
            GTEST_SKIP() << "mosquitto not installed";
    }
    // As a fixture member the broker outlives the links, which are locals of the test bodies and
    // are destroyed first.
    MosquittoBroker broker_;
};

TEST_F(MqttLinkTest, WildcardSubscriptionDeliversEachMatchingPayloadAsOneBlock) {
    ASSERT_TRUE(broker_.start()) << broker_.log().toStdString();
    // The + stands for exactly one topic level: lab/b1/frames and lab/b2/frames match,
    // lab/b1/other does not.
    MqttLink link(address(broker_.url(QStringLiteral("lab/+/frames"))));
    LinkCollector got(link);
    const auto r = link.open();
    ASSERT_TRUE(r.ok) << r.errorText.toStdString();
    EXPECT_EQ(link.description(), broker_.url(QStringLiteral("lab/+/frames")));

    // The length is given because the second byte is zero: without it the array would hold just
    // 0x24. The middle four bytes 00 00 80 3f are 1.0f in little-endian order.
    QByteArray frame("\x24\x00\x00\x80\x3f\x05", 6); // a frame holding 1.0f, zero bytes included
    ASSERT_TRUE(waitFor([&] { return link.counters().connected.load(); }));
    QTest::qWait(100); // the subscription is acknowledged just after the connection
    ASSERT_TRUE(publish(broker_, QStringLiteral("lab/b1/frames"), frame));
    ASSERT_TRUE(publish(broker_, QStringLiteral("lab/b1/other"), "not for us"));
    ASSERT_TRUE(publish(broker_, QStringLiteral("lab/b2/frames"), "1.5,2.5\n3,4\n"));
    ASSERT_TRUE(waitFor([&] { return got.blocks.size() == 2; }));
    // Two blocks have arrived by now; the extra wait gives an unwanted third one time to show up
    // before the lists are compared.
    QTest::qWait(100);
    // The second payload contains two newlines and still has to be one block, so the link must not
    // split payloads into lines.
    EXPECT_EQ(got.blocks, (QList<QByteArray>{frame, "1.5,2.5\n3,4\n"}));
    EXPECT_EQ(link.counters().messages.load(), 2u);
}

TEST_F(MqttLinkTest, CredentialsAreUsedAndNeverShown) {
    ASSERT_TRUE(broker_.start(0, QStringLiteral("bench"), QStringLiteral("p@ss:word"))) << broker_.log().toStdString();
    // The argument brings its own trailing @, so an empty string gives a URL without any user
    // part.
    auto url = [this](const QString& credentials) {
        return QStringLiteral("mqtt://") + credentials + QStringLiteral("127.0.0.1:%1/t").arg(broker_.port());
    };
    // Starting the broker with a user writes allow_anonymous false, so a link without credentials
    // has to fail in open() with a reason.
    MqttLink anonymous(address(url(QString())));
    const auto refused = anonymous.open();
    EXPECT_FALSE(refused.ok);
    EXPECT_FALSE(refused.errorText.isEmpty());

    MqttLink wrong(address(url(QStringLiteral("bench:nope@"))));
    EXPECT_FALSE(wrong.open().ok);

    // The password is percent-encoded because @ and : also separate the parts of a URL:
    // p%40ss%3Aword has to reach the broker as p@ss:word.
    MqttLink link(address(url(QStringLiteral("bench:p%40ss%3Aword@"))));
    LinkCollector got(link);
    const auto r = link.open();
    ASSERT_TRUE(r.ok) << r.errorText.toStdString();
    // The piece "word" is the same in the encoded and the decoded password, so this catches either
    // form leaking into the text.
    EXPECT_FALSE(link.description().contains(QStringLiteral("word")));
    EXPECT_FALSE(link.healthText().contains(QStringLiteral("word")));
    EXPECT_TRUE(link.description().contains(QStringLiteral("bench@")));
    QTest::qWait(100);
    // The publishing client has to log in as well, since this broker refuses anonymous clients. It
    // takes the password unencoded.
    ASSERT_TRUE(
        publish(broker_, QStringLiteral("t"), "ok",
                {QStringLiteral("-u"), QStringLiteral("bench"), QStringLiteral("-P"), QStringLiteral("p@ss:word")}));
    ASSERT_TRUE(waitFor([&] { return got.blocks.size() == 1; }));
}

TEST_F(MqttLinkTest, AbsentBrokerFailsTheOpen) {
    // The port was free a moment ago, so the connection is expected to be refused. The error text
    // must name the port so that a user can tell which broker was meant.
    const quint16 port = test::freeLoopbackPort();
    MqttLink link(address(QStringLiteral("mqtt://127.0.0.1:%1/t").arg(port)));
    const auto r = link.open();
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.errorText.contains(QString::number(port))) << r.errorText.toStdString();
    EXPECT_FALSE(link.isOpen());
}

TEST_F(MqttLinkTest, BrokerThatRestartsIsReconnectedAndResubscribed) {
    ASSERT_TRUE(broker_.start()) << broker_.log().toStdString();
    // The link keeps the address it was made with, so the broker must come back on this same port;
    // start() without an argument would pick another.
    const quint16 port = broker_.port();
    MqttLink link(address(broker_.url(QStringLiteral("lab/#"))));
    LinkCollector got(link);
    ASSERT_TRUE(link.open().ok);
    QTest::qWait(100);
    ASSERT_TRUE(publish(broker_, QStringLiteral("lab/x"), "before"));
    ASSERT_TRUE(waitFor([&] { return got.blocks.size() == 1; }));

    broker_.stop();
    ASSERT_TRUE(waitFor([&] { return got.interruptions.size() == 1; }));
    // An interruption is not a close: the link still counts as open while it tries to get back.
    EXPECT_TRUE(link.isOpen());
    ASSERT_TRUE(broker_.start(port)) << broker_.log().toStdString();
    ASSERT_TRUE(waitFor([&] { return got.resumes == 1; }, 20000));
    // As after the first open, the subscription may be confirmed a little later than the
    // connection, and a message published before that would be missed.
    QTest::qWait(100);
    ASSERT_TRUE(publish(broker_, QStringLiteral("lab/y"), "after"));
    ASSERT_TRUE(waitFor([&] { return got.blocks.size() == 2; }));
    EXPECT_EQ(got.blocks, (QList<QByteArray>{"before", "after"}));
    // The whole outage has to be reported as one interruption, however many connection attempts it
    // took.
    EXPECT_EQ(got.interruptions.size(), 1);
    EXPECT_EQ(link.counters().reconnects.load(), 1u);
}

TEST_F(MqttLinkTest, ClosedWhileTheBrokerIsAwayStaysQuiet) {
    ASSERT_TRUE(broker_.start()) << broker_.log().toStdString();
    const quint16 port = broker_.port();
    MqttLink link(address(broker_.url(QStringLiteral("lab/#"))));
    LinkCollector got(link);
    ASSERT_TRUE(link.open().ok);
    broker_.stop();
    ASSERT_TRUE(waitFor([&] { return got.interruptions.size() == 1; }));
    QTest::qWait(1500); // inside the library's reconnect pause
    link.close();
    EXPECT_FALSE(link.isOpen());
    // The broker returns on the port the link knew, so a retry that outlived close() would succeed
    // and raise resumes.
    ASSERT_TRUE(broker_.start(port)) << broker_.log().toStdString();
    // Something that must not happen cannot be waited for by a condition, so the test allows a
    // fixed time for it.
    QTest::qWait(1500);
    EXPECT_EQ(got.resumes, 0) << "a closed link came back";
}

TEST_F(MqttLinkTest, TlsBrokerIsReachedWithItsCertificateOnly) {
    ASSERT_TRUE(broker_.start(0, {}, {}, true)) << broker_.log().toStdString();
    const MqttAddress a = address(broker_.url(QStringLiteral("t")));
    // url() writes the mqtts scheme for a TLS broker, and the parser has to turn that into the tls
    // flag.
    ASSERT_TRUE(a.tls);
    MqttLink untrusted(a);
    EXPECT_FALSE(untrusted.open().ok) << "a certificate no system authority signed";

    MqttLink link(a);
    // The CA file is set before open(), because the certificate is checked while connecting. It is
    // the one difference from the refused link above.
    link.setCaFile(broker_.caFile());
    LinkCollector got(link);
    const auto r = link.open();
    ASSERT_TRUE(r.ok) << r.errorText.toStdString();
    QTest::qWait(100);
    ASSERT_TRUE(
        publish(broker_, QStringLiteral("t"), "secret payload", {QStringLiteral("--cafile"), broker_.caFile()}));
    ASSERT_TRUE(waitFor([&] { return got.blocks.size() == 1; }));
    EXPECT_EQ(got.blocks.first(), QByteArrayLiteral("secret payload"));
}

} // namespace
} // namespace tl
