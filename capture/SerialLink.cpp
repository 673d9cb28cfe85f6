/*
 * Runs a reader on its own thread and brings its blocks and its loss report back to the link's
 * thread as queued calls. open() closes what ran before, waits for the new reader's outcome, then
 * hands the reader's write descriptor to a writer. Opening and closing both raise session_; a
 * queued call carries the number of its open and is dropped once that is out of date.
 */
#include "SerialLink.h"

#include "RecordingSlot.h"
#include "SerialErrorText.h"
#include "SerialReader.h"
#include "SerialWriter.h"

#include <QMetaObject>
#include <QThread>

#include <future>
#include <utility>

namespace tl {

SerialLink::SerialLink(QObject* parent) : ByteLink(parent), recording_(std::make_unique<RecordingSlot>()) {}

SerialLink::SerialLink(QString portName, int baud, QObject* parent) : SerialLink(parent) {
    setPort(std::move(portName), baud);
}

SerialLink::~SerialLink() {
    close();
}

void SerialLink::setPort(QString portName, int baud) {
    portName_ = std::move(portName);
    baud_ = baud;
}

QString SerialLink::description() const {
    return portName_ + QLatin1Char(' ') + QString::number(baud_);
}

SerialLink::OpenResult SerialLink::open(const QString& portName, int baud) {
    close();
    setPort(portName, baud);
    return open();
}

SerialLink::OpenResult SerialLink::open() {
    close();
    const QString portName = portName_;
    const int baud = baud_;
    // From 0, the close() above makes this 1 and the increment makes it 2, so calls queued under
    // an earlier open cannot match.
    const std::uint64_t session = ++session_;
    // Both sinks run on the reader thread, so they read no changing member and only post to this
    // object.
    SerialReader::Sinks sinks{
        [this, session](QList<SerialReader::TimedBlock> timed) {
            QMetaObject::invokeMethod(
                this, [this, session, t = std::move(timed)] { deliverBlocks(session, t); }, Qt::QueuedConnection);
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
    // Blocks until the port is open or has failed. The reader sets its write-refused flag and
    // descriptor before reporting, so both can be read here once this returns.
    const QString error = outcome.get();
    if (!error.isEmpty()) {
        joinReader();
        return {false, error};
    }
    readOnly_ = reader_->writeRefused();
    writer_ = std::make_unique<SerialWriter>(reader_->takeWriteDescriptor());
    open_ = true;
    return {true, {}};
}

void SerialLink::close() {
    ++session_;
    open_ = false;
    writer_.reset();
    joinReader();
}

bool SerialLink::send(const QByteArray& bytes) {
    return canSend() && writer_->send(bytes);
}

bool SerialLink::canSend() const {
    return open_ && writer_ && !writer_->failed();
}

QString SerialLink::sendRefusal() const {
    return readOnly() ? SerialErrorText::writeRefused() : QString();
}

bool SerialLink::readerRunning() const {
    return thread_ && !thread_->isFinished();
}

void SerialLink::joinReader() {
    if (!thread_)
        return;
    // The thread uses the reader through a raw pointer, so it must have finished before reader_ is
    // reset.
    reader_->stop();
    thread_->wait();
    thread_.reset();
    reader_.reset();
}

// If a receiver closes and reopens the link, open_ is true again and only the session number shows
// that the remaining blocks are old.
void SerialLink::deliverBlocks(std::uint64_t session, const QList<SerialReader::TimedBlock>& blocks) {
    // A receiver may close the link on any block: the rest of the batch is dropped then.
    for (const SerialReader::TimedBlock& block : blocks)
        if (session == session_ && open_)
            emit blockReceived(block.bytes, block.arrivalUs);
}

void SerialLink::handleLoss(std::uint64_t session, const QString& reason) {
    if (session != session_ || !open_)
        return;
    // Closing comes before the signal, so a receiver finds the link closed and can open it again
    // from its slot.
    close();
    emit linkLost(reason);
}

} // namespace tl
