#pragma once
// Records what a SerialLink delivers, and waits for conditions while the event loop runs.

#include "SerialLink.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QTest>

#include <functional>

namespace tl::test {

class BlockCollector : public QObject {
public:
    explicit BlockCollector(SerialLink& link) {
        connect(&link, &SerialLink::blockReceived, this, &BlockCollector::onBlock);
        connect(&link, &SerialLink::linkLost, this, &BlockCollector::onLost);
    }

    QByteArray joined() const {
        QByteArray all;
        for (const QByteArray& b : blocks)
            all += b;
        return all;
    }

    qsizetype bytes = 0;
    QList<QByteArray> blocks;
    QList<qint64> arrivals; ///< each block's arrival stamp, steady-clock microseconds
    QStringList lost;
    std::function<void(const QByteArray&)> onEach; ///< optional hook, runs for every block

private:
    void onBlock(const QByteArray& block, qint64 arrivalUs) {
        blocks << block;
        arrivals << arrivalUs;
        bytes += block.size();
        if (onEach)
            onEach(block);
    }
    void onLost(const QString& reason) { lost << reason; }
};

/// Runs the event loop until `condition` holds or `ms` pass; returns the condition.
inline bool waitFor(const std::function<bool()>& condition, int ms = 10000) {
    return QTest::qWaitFor(condition, ms);
}

} // namespace tl::test
