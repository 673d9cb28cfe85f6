#include "SerialReader.h"

#include "FrameFormat.h"
#include "PortList.h"
#include "RecordingSlot.h"
#include "SerialErrorText.h"
#include "SerialSettings.h"

#include <QElapsedTimer>
#include <QSerialPort>

#include <algorithm>
#include <array>
#include <utility>

namespace tl {

namespace {
constexpr int kIdlePollMs = 20; ///< how long an empty line is waited on before stop() is looked at
}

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
    if (!port.open(QIODevice::ReadOnly))
        return SerialErrorText::forOpenFailure(SerialErrorText::probe(portName_, port.error()));
    // Pseudo-terminals have no modem lines and refuse both calls; that is no reason to fail.
    port.setDataTerminalReady(false);
    port.setRequestToSend(false);
    port.clearError();
    port.clear(QSerialPort::Input);
    return {};
}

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
        if (fill > 0) {
            if (recording_)
                recording_->record(reinterpret_cast<const std::uint8_t*>(buffer.data()),
                                   static_cast<std::size_t>(fill));
            sinks_.block(QByteArray(buffer.data(), fill));
        }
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

} // namespace tl
