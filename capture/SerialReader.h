#pragma once
// The reading side of one open port. Runs entirely on the reader thread: the QSerialPort is made,
// opened, read and closed there. Writing goes through a descriptor of its own (SerialWriter).

#include <QByteArray>
#include <QList>
#include <QString>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <future>
#include <utility>

class QSerialPort;

namespace tl {

class RecordingSlot;

class SerialReader {
public:
    /// Called on the reader thread; each must only hand its argument over (queued) and return.
    /// A completed block and when it was completed (steady-clock microseconds).
    struct TimedBlock {
        QByteArray bytes;
        qint64 arrivalUs = 0;
    };
    struct Sinks {
        /// Completed blocks of 1 … 1024 bytes in arrival order. A block waits at most a few milliseconds
        /// to go over together with the blocks completed after it, up to 16 in one call.
        std::function<void(QList<TimedBlock>)> blocks;
        std::function<void(QString)> lost; ///< the port failed while open; called once, last
    };

    /// `recording`, when given, outlives the reader and gets every block before it is handed over.
    SerialReader(QString portName, int baud, Sinks sinks, RecordingSlot* recording = nullptr);

    /// Thread body: opens the port, fulfils `opened` with an empty text on success or the message
    /// of the failure, then reads until stop() or until the port is lost.
    void run(std::promise<QString> opened);

    /// Asks run() to end; it returns within one poll period. Any thread may call it.
    void stop() { stop_.store(true, std::memory_order_relaxed); }

    /// After a successful open (the promise fulfilled): a duplicate descriptor of the port for writing,
    /// for the caller to own, or -1 when the port was opened read-only because writing was refused.
    int takeWriteDescriptor() { return std::exchange(writeFd_, -1); }
    /// True when the port refused to open for writing and was opened read-only.
    bool writeRefused() const { return writeRefused_; }

private:
    QString openPort(QSerialPort& port);
    void readLoop(QSerialPort& port);
#ifdef Q_OS_WIN
    bool failed(QSerialPort& port) const;
#endif
    /// Records a block completed at `completed` and queues it for deliver(); nothing when `length` is 0.
    void handOver(const char* data, std::size_t length, std::chrono::steady_clock::time_point completed);
    void deliver(); ///< hands the queued blocks over in one call

    const QString portName_;
    const int baud_;
    const Sinks sinks_;
    QList<TimedBlock> batch_; ///< completed blocks not handed over yet
    RecordingSlot* const recording_;
    std::atomic<bool> stop_{false};
    int writeFd_ = -1;          ///< set on the reader thread before the open is reported
    bool writeRefused_ = false; ///< likewise
};

} // namespace tl
