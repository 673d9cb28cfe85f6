#pragma once
// Finds the serial ports present now: the system's ports and, off Windows, the virtual port links.

#include "PortList.h"

#include <QString>
#include <QStringList>

namespace tl {

class PortScanner {
public:
    /// A fresh scan: the virtual port links, then the system ports in enumeration order.
    static PortList scan();

    /// Windows: the value data of HKLM "HARDWARE\DEVICEMAP\SERIALCOMM" in enumeration order.
    /// Elsewhere: the system locations of QSerialPortInfo::availablePorts().
    static QStringList systemPorts();

    /// Full paths of the links in `dir` whose target exists, sorted by name; stale links are skipped.
    /// Pseudo-terminals (simulators, socat, QEMU) are published this way; the system does not list them.
    static QStringList virtualPorts(const QString& dir);
};

} // namespace tl
