// The publisher against a real broker, read back with Debian's mosquitto_sub: every sample as a
// text line, the retained status, and a broker that is absent at first.
#include "MqttPublisher.h"
#include "MosquittoBroker.h"

#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tl {
namespace {

using test::MosquittoBroker;

/// mosquitto_sub on one topic; payloads as they arrive, each followed by a newline.
class Subscriber {
public:
    Subscriber(quint16 port, const QString& topic, const QStringList& extra = {}) {
        p_.start(QStringLiteral("mosquitto_sub"),
                 QStringList{QStringLiteral("-h"), QStringLiteral("127.0.0.1"), QStringLiteral("-p"),
                             QString::number(port), QStringLiteral("-t"), topic} +
                     extra);
        p_.waitForStarted();
        QTest::qWait(200); // subscribed before anything is published
    }
    // mosquitto_sub is started without a message limit and would keep running, so it is killed and
    // then waited for before the QProcess goes away.
    ~Subscriber() {
        p_.kill();
        p_.waitForFinished();
    }
    /// Non-empty lines received so far.
    QStringList lines() {
        // Reading drains the process, so the text is gathered in text_ and split anew on each
        // call. A payload that ends in a newline gets another from mosquitto_sub, and the blank
        // line this makes is skipped.
        text_ += QString::fromUtf8(p_.readAllStandardOutput());
        return text_.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    QProcess p_;
    QString text_;
};

MqttPublisher::Settings settings(quint16 port, const char* prefix) {
    MqttPublisher::Settings s;
    // The parse result is dereferenced unchecked, so the prefix must be valid for publishing. The
    // tests pass it with and without a final slash and expect one slash before "samples" either
    // way.
    s.broker = *parseMqttUrl("mqtt://127.0.0.1:" + std::to_string(port) + "/" + prefix, TopicUse::Publish).value;
    s.clientId = "tracelynx-test";
    return s;
}

/// Status JSON text the broker keeps for `topic` (retained), read by a fresh subscriber.
QString retained(quint16 port, const QString& topic) {
    QProcess p;
    // -C 1 ends the client after one message and -W 3 after three seconds without one, so a topic
    // with nothing retained gives an empty string. The wait below is longer than that limit.
    p.start(QStringLiteral("mosquitto_sub"), {QStringLiteral("-h"), QStringLiteral("127.0.0.1"), QStringLiteral("-p"),
                                              QString::number(port), QStringLiteral("-t"), topic, QStringLiteral("-C"),
                                              QStringLiteral("1"), QStringLiteral("-W"), QStringLiteral("3")});
    p.waitForFinished(5000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

class MqttPublisherTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!MosquittoBroker::installed())
            GTEST_SKIP() << "mosquitto not installed";
    }
    MosquittoBroker broker_;
};

TEST_F(MqttPublisherTest, EverySampleArrivesAsOneTextLine) {
    ASSERT_TRUE(broker_.start()) << broker_.log().toStdString();
    // The subscriber has to be there before the first sample, since it would not receive samples
    // published earlier.
    Subscriber sub(broker_.port(), QStringLiteral("tl/bench1/samples"));
    MqttPublisher pub;
    pub.start(settings(broker_.port(), "tl/bench1/"));
    pub.setSource("tcp 127.0.0.1:5000", "frames");
    // Samples added before the connection stands would count as not published and spoil the totals
    // checked below.
    ASSERT_TRUE(QTest::qWaitFor([&] { return pub.connected(); }, 5000));

    QStringList expected;
    std::uint64_t index = 0;
    for (int tick = 0; tick < 40; ++tick) {
        for (int k = 0; k < 25; ++k, ++index) {
            // The number of channels cycles from 1 to 10: index 0 has one value, index 9 has ten
            // and index 10 has one again.
            const int n = 1 + int(index % 10);
            std::vector<float> v(static_cast<std::size_t>(n));
            QString line = QString::number(index);
            for (int c = 0; c < n; ++c) {
                // Index 11 has two values, 5.5 and 4.5, and expects the line "11,5.5,4.5".
                // Multiples of 0.5 this small are exact in a float, so the text has no rounding
                // digits.
                v[std::size_t(c)] = float(index) * 0.5f - float(c);
                line += QLatin1Char(',') + QString::number(double(v[std::size_t(c)]), 'g', 15);
            }
            pub.addSample(index, v);
            expected << line;
        }
        // Each tick hands over 25 samples with one flush, so 40 ticks make the 1000 counted below.
        pub.flush();
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return sub.lines().size() >= expected.size(); }, 10000))
        << sub.lines().size() << " of " << expected.size();
    // Comparing the complete lists checks order and content and shows lost or doubled lines, which
    // the count alone would not.
    EXPECT_EQ(sub.lines(), expected);
    EXPECT_EQ(pub.published(), 1000u);
    EXPECT_EQ(pub.notPublished(), 0u);

    const QString status = retained(broker_.port(), QStringLiteral("tl/bench1/status"));
    // Just the beginning is compared, because the rate that follows in the JSON depends on timing.
    EXPECT_TRUE(status.startsWith(QStringLiteral(R"({"connected":true,"port":"tcp 127.0.0.1:5000","format":"frames")")))
        << status.toStdString();
    pub.stop();
    // The status is read by a new subscriber after stop(), so the text with connected false must
    // have replaced the retained one at the broker.
    EXPECT_TRUE(retained(broker_.port(), QStringLiteral("tl/bench1/status"))
                    .startsWith(QStringLiteral(R"({"connected":false,"port":"tcp 127.0.0.1:5000")")));
}

TEST_F(MqttPublisherTest, AbsentBrokerCountsSamplesAsNotPublishedUntilItComes) {
    // Nothing listens on this port yet; the same number is given to the broker later, so the
    // publisher's own retries can find it.
    const quint16 port = test::freeLoopbackPort();
    MqttPublisher pub;
    pub.start(settings(port, "tl/b2"));
    const float v[3] = {1, 2, 3};
    for (int tick = 0; tick < 10; ++tick) {
        for (int k = 0; k < 100; ++k)
            pub.addSample(std::uint64_t(tick * 100 + k), v);
        pub.flush(); // returns at once, broker or not
        QTest::qWait(20);
    }
    // The count is awaited rather than read once, because flush() does not wait for the outcome of
    // the samples.
    ASSERT_TRUE(QTest::qWaitFor([&] { return pub.notPublished() == 1000u; }, 5000)) << pub.notPublished();
    EXPECT_EQ(pub.published(), 0u);
    EXPECT_FALSE(pub.connected());
    EXPECT_NE(pub.healthText().find("未发布：1000"), std::string::npos) << pub.healthText();

    ASSERT_TRUE(broker_.start(port)) << broker_.log().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return pub.connected(); }, 15000)) << "connection not retried";
    // This subscriber starts after the connection is back and before the next sample, so it would
    // also see old samples sent late.
    Subscriber sub(port, QStringLiteral("tl/b2/samples"));
    pub.addSample(5000, v);
    pub.flush();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sub.lines().isEmpty(); }, 5000));
    // The single line shows that the 1000 samples counted as not published are dropped for good
    // and not sent after the reconnect.
    EXPECT_EQ(sub.lines(), QStringList{QStringLiteral("5000,1,2,3")});
    EXPECT_EQ(pub.published(), 1u);

    broker_.stop(); // gone while connected: counted again, capture side unaffected
    // Sample 5001 is added once the publisher has noticed the loss, so it is sure to be counted as
    // not published: 1000 + 1 = 1001.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !pub.connected(); }, 5000));
    pub.addSample(5001, v);
    pub.flush();
    ASSERT_TRUE(QTest::qWaitFor([&] { return pub.notPublished() == 1001u; }, 5000));
}

} // namespace
} // namespace tl
