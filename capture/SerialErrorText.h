#pragma once
// The messages a failed open or a lost port shows, and the facts about the device they are chosen from.

#include <QSerialPort>
#include <QString>

namespace tl {

/// What is known about a device after QSerialPort refused to open it.
struct OpenFailure {
    QSerialPort::SerialPortError error = QSerialPort::UnknownError;
    bool exists = true;        ///< the path names something
    bool accessDenied = false; ///< the user may not read and write it
    bool terminal = true;      ///< it is a terminal device (a serial port or a pseudo-terminal)
    QString group;             ///< group that owns the device, for the permission hint
};

class SerialErrorText {
public:
    static QString openError();     ///< "端口打开错误！"
    static QString notCommHandle(); ///< the device is no serial port; ends in a blank
    static QString noPermission(const QString& group);
    static QString busy();
    static QString portLost();
    /// The port was opened read-only because the device refused writing: receiving goes on.
    static QString writeRefused();

    /// The message for a failed open: the open error, with a second line where the reason is known.
    static QString forOpenFailure(const OpenFailure& failure);

    /// Gathers the facts for `portName` (a name under /dev or a full path) without configuring it.
    static OpenFailure probe(const QString& portName, QSerialPort::SerialPortError error);

    /// Path QSerialPort opens for a port name: names without a slash live in /dev.
    static QString systemLocation(const QString& portName);
};

} // namespace tl
