#pragma once
// The entries of the port drop-down and the start-up selection rule, without touching any device.

#include <QString>
#include <QStringList>

namespace tl {

/// Port names of one scan, in the order found. An empty scan yields the single placeholder entry.
class PortList {
public:
    /// The placeholder shown when no port was found; opening it fails like an absent port.
    static QString noPortEntry();

    explicit PortList(QStringList found = {});

    const QStringList& entries() const { return entries_; }
    /// Number of ports found minus one; 0 when none was found.
    int lastPortIndex() const { return lastPortIndex_; }
    bool hasPorts() const { return hasPorts_; }

    /// Entry to select at start-up: the first exact, case-sensitive match of `remembered` among
    /// entries 0 … lastPortIndex, else 0. A single port is always entry 0.
    int restoreIndex(const QString& remembered) const;

private:
    QStringList entries_;
    int lastPortIndex_ = 0;
    bool hasPorts_ = false;
};

} // namespace tl
