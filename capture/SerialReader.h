#pragma once
// The reading side of one open port. Runs entirely on the reader thread: the QSerialPort is made,
// opened, read and closed there. Nothing is ever written to the port.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <atomic>
#include <cstddef>
#include <functional>
#include <future>

class QSerialPort;

namespace tl {

class RecordingSlot;

class SerialReader {
public:
    /// Called on the reader thread; each must only hand its argument over (queued) and return.
    struct Sinks {
        std::function<void(QByteArray)> block; ///< one completed block, 1 … 1024 bytes
        std::function<void(QString)> lost;     ///< the port failed while open; called once, last
    };

    /// `recording`, when given, outlives the reader and gets every block before it is handed over.
    SerialReader(QString portName, int baud, Sinks sinks, RecordingSlot* recording = nullptr);

    /// Thread body: opens the port, fulfils `opened` with an empty text on success or the message
    /// of the failure, then reads until stop() or until the port is lost.
    void run(std::promise<QString> opened);

    /// Asks run() to end; it returns within one poll period. Any thread may call it.
    void stop() { stop_.store(true, std::memory_order_relaxed); }

private:
    QString openPort(QSerialPort& port);
    void readLoop(QSerialPort& port);
#ifdef Q_OS_WIN
    bool failed(QSerialPort& port) const;
#endif
    /// Records one block and hands it to the block sink; nothing when `length` is 0.
    void handOver(const char* data, std::size_t length);

    const QString portName_;
    const int baud_;
    const Sinks sinks_;
    RecordingSlot* const recording_;
    std::atomic<bool> stop_{false};
};

} // namespace tl
