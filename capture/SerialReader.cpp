#include "SerialReader.h"

#include "FrameFormat.h"
#include "PortList.h"
#include "RecordingSlot.h"
#include "SerialErrorText.h"
#include "SerialSettings.h"

#include <QSerialPort>

#include <algorithm>
#include <array>
#include <chrono>
#include <utility>

#ifdef Q_OS_WIN
#include <QElapsedTimer>
#else
#include <cerrno>
#include <chrono>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#endif

namespace tl {

namespace {
constexpr int kIdlePollMs = 20; ///< how long an empty line is waited on before stop() is looked at
} // namespace

SerialReader::SerialReader(QString portName, int baud, Sinks sinks, RecordingSlot* recording)
    : portName_(std::move(portName)), baud_(baud), sinks_(std::move(sinks)), recording_(recording) {}

void SerialReader::run(std::promise<QString> opened) {
    QSerialPort port;
    const QString error = openPort(port);
    opened.set_value(error);
    if (!error.isEmpty())
        return;
    readLoop(port);
    port.close();
}

QString SerialReader::openPort(QSerialPort& port) {
    if (portName_ == PortList::noPortEntry() || portName_.isEmpty())
        return SerialErrorText::openError();
    port.setPortName(portName_);
    port.setParity(QSerialPort::NoParity);
    port.setStopBits(QSerialPort::OneStop);
    port.setDataBits(QSerialPort::Data8);
    port.setBaudRate(baud_);
    port.setFlowControl(QSerialPort::NoFlowControl);
    // Read-write where the device allows it; a device that refuses writing (permissions) still captures.
    if (!port.open(QIODevice::ReadWrite)) {
        if (port.error() != QSerialPort::PermissionError || !port.open(QIODevice::ReadOnly))
            return SerialErrorText::forOpenFailure(SerialErrorText::probe(portName_, port.error()));
        writeRefused_ = true;
    }
    // Pseudo-terminals have no modem lines and refuse both calls; that is no reason to fail.
    port.setDataTerminalReady(false);
    port.setRequestToSend(false);
    port.clearError();
    port.clear(QSerialPort::Input);
#ifndef Q_OS_WIN
    // Its own descriptor, so that the writer never writes to a number the reader has closed and reused.
    if (!writeRefused_)
        writeFd_ = ::fcntl(static_cast<int>(port.handle()), F_DUPFD_CLOEXEC, 0);
#endif
    return {};
}

#ifdef Q_OS_WIN

bool SerialReader::failed(QSerialPort& port) const {
    const QSerialPort::SerialPortError error = port.error();
    if (error == QSerialPort::TimeoutError)
        port.clearError();
    // A vanished device reports ReadError or ResourceError and would repeat it forever: any error
    // other than a time-out ends the reading.
    return error != QSerialPort::NoError && error != QSerialPort::TimeoutError;
}

void SerialReader::readLoop(QSerialPort& port) {
    constexpr qsizetype kMax = static_cast<qsizetype>(frame::kMaxBlock);
    const int intervalMs = SerialSettings::readIntervalMs(baud_);
    const int limitMs = SerialSettings::collectLimitMs(baud_);
    std::array<char, frame::kMaxBlock> buffer{};
    qsizetype fill = 0;
    QElapsedTimer collecting;

    const auto flush = [&] {
        handOver(buffer.data(), static_cast<std::size_t>(fill), std::chrono::steady_clock::now());
        deliver();
        fill = 0;
    };

    while (!stop_.load(std::memory_order_relaxed)) {
        if (port.bytesAvailable() == 0) {
            const int waitMs =
                fill == 0 ? kIdlePollMs : std::clamp(limitMs - static_cast<int>(collecting.elapsed()), 1, intervalMs);
            if (!port.waitForReadyRead(waitMs)) {
                if (failed(port)) {
                    flush();
                    sinks_.lost(SerialErrorText::portLost());
                    return;
                }
                flush(); // silence after data, or the collecting limit reached
                continue;
            }
        }
        while (fill < kMax && port.bytesAvailable() > 0) {
            if (fill == 0)
                collecting.start();
            const qint64 got = port.read(buffer.data() + fill, kMax - fill);
            if (got <= 0)
                break;
            fill += got;
        }
        if (fill == kMax || (fill > 0 && collecting.elapsed() >= limitMs))
            flush();
    }
}

#else

namespace {
using Clock = std::chrono::steady_clock;
constexpr qsizetype kMaxBatch = 16; ///< blocks handed over in one call at most
/// How long completed blocks may wait on the reader thread, so that a busy line wakes the window thread
/// a few hundred times a second instead of once per block.
constexpr Clock::duration kHandOverDelay = std::chrono::milliseconds(5);
/// How far past a block's wait a wake may read the clock and still count its bytes as come within the
/// wait: a thread runs a while after the kernel wakes it (the time-out this replaces fired late by as
/// much), and a dense line's nap joins pieces up to a quarter interval late too.
constexpr Clock::duration kWakeLateness = std::chrono::microseconds(250);

timespec toTimespec(Clock::duration d) {
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(std::max(d, Clock::duration::zero()));
    return {static_cast<time_t>(ns.count() / 1000000000), static_cast<long>(ns.count() % 1000000000)};
}
} // namespace

// One ppoll, one clock read and one read() straight into the block per wake. The port's
// descriptor is non-blocking (QSerialPort opens it so) with VMIN = VTIME = 0.
// A block's silence (or limit) wait is not a time-out of its own: a wake whose clock is past the wait
// (by more than a wake's lateness) ends the block before taking the new bytes, and only a line that has
// gone quiet needs the time-out, which comes when the block would go over anyway. A wait of a millisecond
// armed at every read cost a third of the thread's time per wake on a virtual machine; the time-outs
// here are at least the hand-over delay away.
// A dense line (reads finding bytes less than a quarter interval apart) is read a quarter interval after
// each read instead of at its next byte, so that each wake takes many bytes; a nap that found bytes
// counts the silence from its end, which can join two pieces that were up to a quarter interval more
// than the interval apart, and never splits a block the wake-by-wake reading would keep whole.
void SerialReader::readLoop(QSerialPort& port) {
    const int fd = static_cast<int>(port.handle());
    const int intervalMs = SerialSettings::readIntervalMs(baud_);
    const int limitMs = SerialSettings::collectLimitMs(baud_);
    const Clock::duration limit = std::chrono::milliseconds(limitMs);
    const Clock::duration nap = Clock::duration(std::chrono::milliseconds(intervalMs)) / 4;
    const Clock::duration idle = std::chrono::milliseconds(kIdlePollMs);
    std::array<char, frame::kMaxBlock> buffer{};
    std::size_t fill = 0;
    Clock::time_point now{};      // the clock at the last wake
    Clock::time_point started{};  // when the block's first byte was read
    Clock::time_point waitEnd{};  // while collecting: the end of the silence (or limit) wait begun at the last read
    Clock::time_point lastData{}; // the last read that found bytes
    Clock::time_point handOverDue = Clock::time_point::max(); // while blocks are queued: when they go over
    // Ends the block being collected, completed at `at` (its wait's end, or the read that filled it).
    const auto complete = [&](Clock::time_point at) {
        if (fill == 0)
            return;
        if (batch_.isEmpty())
            handOverDue = at + kHandOverDelay;
        handOver(buffer.data(), fill, at);
        fill = 0;
    };
    const auto deliverNow = [&] {
        deliver();
        handOverDue = Clock::time_point::max();
    };
    const auto lose = [&] {
        complete(now);
        deliverNow();
        sinks_.lost(SerialErrorText::portLost());
    };
    // After a wait that brought no byte (a time-out, a signal, a spurious readiness): a block whose wait
    // is over has met a quiet line and goes over at once with the queued ones; queued blocks go over when due.
    const auto expire = [&] {
        now = Clock::now();
        if (fill > 0 && now >= waitEnd) {
            complete(waitEnd);
            deliverNow();
        } else if (!batch_.isEmpty() && now >= handOverDue) {
            deliverNow();
        }
    };

    pollfd pfd{fd, POLLIN, 0};
    bool readNext = false; // read before waiting: a block just filled up, or a nap just ended
    bool napped = false;   // that read follows a nap
    while (!stop_.load(std::memory_order_relaxed)) {
        pfd.revents = 0;
        const bool polled = !readNext;
        if (polled) {
            // While data flows, its wakes end the blocks and hand them over; these ends are for a quiet line.
            const Clock::time_point end =
                fill > 0 ? std::min(waitEnd, handOverDue) + kHandOverDelay : std::min(now + idle, handOverDue);
            const timespec wait = toTimespec(end - now);
            const int ready = ::ppoll(&pfd, 1, &wait, nullptr);
            if (ready == 0 || (ready < 0 && errno == EINTR)) {
                expire();
                continue;
            }
            if (ready < 0 || (pfd.revents & POLLNVAL)) {
                lose();
                return;
            }
            now = Clock::now();
            if (fill > 0 && now - waitEnd > kWakeLateness)
                complete(waitEnd); // the line was silent (or the limit passed) before these bytes came
        }
        readNext = false;
        const bool afterNap = std::exchange(napped, false);
        if (!polled)
            now = Clock::now();
        // POLLHUP and POLLERR are read too: bytes still queued are taken first, and the read that
        // then finds none (0 on a hung-up line, or EIO) ends the reading.
        const ssize_t got = ::read(fd, buffer.data() + fill, frame::kMaxBlock - fill);
        if (got == 0 && !polled) {
            // Nothing more queued (VMIN = VTIME = 0 reads 0 then): wait for it, after a nap for what is
            // left of the silence begun at the last byte.
            continue;
        }
        if (got > 0) {
            const bool dense = afterNap || now - lastData < nap;
            lastData = now;
            if (fill == 0)
                started = now;
            fill += static_cast<std::size_t>(got);
            if (fill == frame::kMaxBlock || now - started >= limit) {
                readNext = fill == frame::kMaxBlock;
                complete(now);
                if (batch_.size() >= kMaxBatch)
                    deliverNow(); // a line that never runs dry still hands its blocks over as they come
            } else {
                const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(now - started);
                waitEnd = now + std::chrono::milliseconds(
                                    std::clamp(limitMs - static_cast<int>(elapsed.count()), 1, intervalMs));
                if (dense && nap > Clock::duration::zero()) {
                    const timespec napTime = toTimespec(std::min(nap, waitEnd - now)); // never past the wait
                    ::clock_nanosleep(CLOCK_MONOTONIC, 0, &napTime, nullptr);
                    readNext = napped = true;
                }
            }
            if (!batch_.isEmpty() && now >= handOverDue)
                deliverNow();
            continue;
        }
        const bool hungUp = (pfd.revents & (POLLHUP | POLLERR)) != 0;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) && !hungUp) {
            expire();
            continue;
        }
        lose(); // end of file on a readable line, a read error, or a hang-up with nothing left
        return;
    }
}

#endif

void SerialReader::handOver(const char* data, std::size_t length, std::chrono::steady_clock::time_point completed) {
    if (length == 0)
        return;
    if (recording_)
        recording_->record(reinterpret_cast<const std::uint8_t*>(data), length);
    const auto arrival = completed.time_since_epoch();
    batch_.append({QByteArray(data, static_cast<qsizetype>(length)),
                   std::chrono::duration_cast<std::chrono::microseconds>(arrival).count()});
}

void SerialReader::deliver() {
    if (!batch_.isEmpty())
        sinks_.blocks(std::exchange(batch_, {}));
}

} // namespace tl
