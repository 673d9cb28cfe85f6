#pragma once
// The serial devices present now, with what identifies each (by-id link, serial number, USB ids),
// and the device behind one path: the facts findSameDevice() decides on.

#include "SameDevice.h"

#include <QString>

#include <string>
#include <vector>

namespace tl {

class SerialDeviceScan {
public:
    /// `byIdDir` is where the system keeps its stable names; tests pass a folder of their own.
    explicit SerialDeviceScan(QString byIdDir = QStringLiteral("/dev/serial/by-id"));

    /// What identifies the device at `path` now; only `path` is set when it does not exist.
    SerialDeviceId identify(const QString& path) const;
    /// Every serial port the system lists, every live link in the by-id folder, and `alsoPath` when
    /// it exists (a pseudo-terminal or a link of the virtual port folder, which the system does not list).
    std::vector<SerialDeviceId> present(const QString& alsoPath) const;

    /// Remembers the device opened at `path`, so locate() can find it again after a loss.
    void remember(const QString& path) { lost_ = identify(path); }
    /// The path to reopen for the remembered device; empty while it is not back.
    QString locate() const;
    const SerialDeviceId& remembered() const { return lost_; }

private:
    std::string byIdLinkFor(const std::string& node) const;

    QString byIdDir_;
    SerialDeviceId lost_;
};

} // namespace tl
