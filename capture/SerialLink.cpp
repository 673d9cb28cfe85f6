#include "SerialLink.h"

#include "RecordingSlot.h"
#include "SerialReader.h"

#include <QMetaObject>
#include <QThread>

#include <future>

namespace tl {

SerialLink::SerialLink(QObject* parent) : QObject(parent), recording_(std::make_unique<RecordingSlot>()) {}

SerialLink::~SerialLink() {
    close();
}

SerialLink::OpenResult SerialLink::open(const QString& portName, int baud) {
    close();
    const std::uint64_t session = ++session_;
    SerialReader::Sinks sinks{
        [this, session](QList<QByteArray> blocks) {
            QMetaObject::invokeMethod(
                this, [this, session, b = std::move(blocks)] { deliverBlocks(session, b); }, Qt::QueuedConnection);
        },
        [this, session](QString reason) {
            QMetaObject::invokeMethod(
                this, [this, session, r = std::move(reason)] { handleLoss(session, r); }, Qt::QueuedConnection);
        }};
    reader_ = std::make_unique<SerialReader>(portName, baud, std::move(sinks), recording_.get());

    std::promise<QString> opened;
    std::future<QString> outcome = opened.get_future();
    SerialReader* reader = reader_.get();
    thread_.reset(QThread::create([reader, p = std::move(opened)]() mutable { reader->run(std::move(p)); }));
    thread_->setObjectName(QStringLiteral("serial-reader"));
    thread_->start();
    const QString error = outcome.get();
    if (!error.isEmpty()) {
        joinReader();
        return {false, error};
    }
    open_ = true;
    portName_ = portName;
    baud_ = baud;
    return {true, {}};
}

void SerialLink::close() {
    ++session_;
    open_ = false;
    joinReader();
}

bool SerialLink::readerRunning() const {
    return thread_ && !thread_->isFinished();
}

void SerialLink::joinReader() {
    if (!thread_)
        return;
    reader_->stop();
    thread_->wait();
    thread_.reset();
    reader_.reset();
}

void SerialLink::deliverBlocks(std::uint64_t session, const QList<QByteArray>& blocks) {
    // A receiver may close the link on any block: the rest of the batch is dropped then.
    for (const QByteArray& block : blocks)
        if (session == session_ && open_)
            emit blockReceived(block);
}

void SerialLink::handleLoss(std::uint64_t session, const QString& reason) {
    if (session != session_ || !open_)
        return;
    close();
    emit portLost(reason);
}

} // namespace tl
