#pragma once
// Records what a byte link delivers, and waits for conditions while the event loop runs.

#include "ByteLink.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QTest>

#include <functional>

namespace tl::test {

class LinkCollector : public QObject {
public:
    explicit LinkCollector(ByteLink& link) {
        connect(&link, &ByteLink::blockReceived, this, [this](const QByteArray& b, qint64 t) {
            blocks << b;
            bytes += b.size();
            times << t;
        });
        connect(&link, &ByteLink::linkLost, this, [this](const QString& r) { lost << r; });
        connect(&link, &ByteLink::interrupted, this, [this](const QString& r) { interruptions << r; });
        connect(&link, &ByteLink::resumed, this, [this] { ++resumes; });
    }

    QByteArray joined() const {
        QByteArray all;
        for (const QByteArray& b : blocks)
            all += b;
        return all;
    }

    qsizetype bytes = 0;
    QList<QByteArray> blocks;
    QList<qint64> times;
    QStringList lost;
    QStringList interruptions;
    int resumes = 0;
};

/// Runs the event loop until `condition` holds or `ms` pass; returns the condition.
inline bool waitFor(const std::function<bool()>& condition, int ms = 10000) {
    return QTest::qWaitFor(condition, ms);
}

} // namespace tl::test
