#pragma once
// A real broker on loopback with mosquitto_sub on the samples topic under one prefix: the lines a
// publishing window or control sent, in order.
#include "MosquittoBroker.h"
#include "PublishSettingsDialog.h"

#include <QProcess>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

namespace tl::test {

class SamplesSubscriber {
public:
    ~SamplesSubscriber() {
        sub_.kill();
        sub_.waitForFinished();
    }

    /// Starts the broker and the subscriber to `prefix`/samples; false (with a test failure) when either did not start.
    bool start(const QString& prefix) {
        prefix_ = prefix;
        if (!broker_.start()) {
            ADD_FAILURE() << broker_.log().toStdString();
            return false;
        }
        sub_.start(QStringLiteral("mosquitto_sub"),
                   {QStringLiteral("-h"), QStringLiteral("127.0.0.1"), QStringLiteral("-p"),
                    QString::number(broker_.port()), QStringLiteral("-t"), prefix + QStringLiteral("/samples")});
        if (!sub_.waitForStarted()) {
            ADD_FAILURE() << "mosquitto_sub did not start";
            return false;
        }
        QTest::qWait(200); // subscribed before anything is published
        return true;
    }

    /// The broker's address and the prefix; the rest as a new choice has it.
    PublishChoice choice() const {
        PublishChoice c;
        c.server = QStringLiteral("mqtt://127.0.0.1:%1").arg(broker_.port());
        c.prefix = prefix_;
        return c;
    }

    /// Every line received once at least `count` have come, or what came within five seconds.
    QStringList waitForLines(int count) {
        (void)QTest::qWaitFor( // short of count, the caller compares what came
            [&] {
                text_ += QString::fromUtf8(sub_.readAllStandardOutput());
                return text_.split(QLatin1Char('\n'), Qt::SkipEmptyParts).size() >= count;
            },
            5000);
        return text_.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    MosquittoBroker broker_;
    QProcess sub_;
    QString prefix_;
    QString text_;
};

} // namespace tl::test
