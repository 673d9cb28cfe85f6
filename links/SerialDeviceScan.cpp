/*
 * Collects what identifies the serial devices by joining two sources on the resolved device node:
 * Qt's port list and the folder of by-id links. remember() stores the identity of a device while
 * it is there; after a loss, locate() scans afresh and lets findSameDevice() compare the two.
 * Nothing is cached between scans, so a changed node number shows up at the next call.
 */
#include "SerialDeviceScan.h"

#include <QDir>
#include <QFileInfo>
#include <QSerialPortInfo>

#include <algorithm>

namespace tl {
namespace {

// Resolves symbolic links. The result is empty for a missing path or a dangling link, which the
// callers use as their test for absence.
std::string canonical(const QString& path) {
    return QFileInfo(path).canonicalFilePath().toStdString();
}

void addPortInfo(SerialDeviceId& id) {
    const auto ports = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo& p : ports) {
        if (p.systemLocation().toStdString() != id.node)
            continue;
        id.serialNumber = p.serialNumber().toStdString();
        // Zero stands for an unknown id, which findSameDevice() does not hold against a device.
        id.vendorId = p.hasVendorIdentifier() ? p.vendorIdentifier() : 0;
        id.productId = p.hasProductIdentifier() ? p.productIdentifier() : 0;
        return;
    }
}

} // namespace

SerialDeviceScan::SerialDeviceScan(QString byIdDir) : byIdDir_(std::move(byIdDir)) {}

std::string SerialDeviceScan::byIdLinkFor(const std::string& node) const {
    const QDir dir(byIdDir_);
    // The links lead to device nodes, which QDir lists only with the System filter. Sorting by
    // name makes the choice repeatable when two links lead to the same node.
    const QFileInfoList links = dir.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& link : links)
        if (link.isSymLink() && link.canonicalFilePath().toStdString() == node)
            return link.absoluteFilePath().toStdString();
    return {};
}

SerialDeviceId SerialDeviceScan::identify(const QString& path) const {
    SerialDeviceId id;
    id.path = path.toStdString();
    id.node = canonical(path);
    if (id.node.empty())
        return id;
    id.byIdLink = byIdLinkFor(id.node);
    addPortInfo(id);
    return id;
}

// Gathers in three passes, with the node as the key against duplicates. The port list comes first
// because its entries carry serial number and USB ids; a device found later through a link or path
// has fewer facts.
std::vector<SerialDeviceId> SerialDeviceScan::present(const QString& alsoPath) const {
    std::vector<SerialDeviceId> out;
    auto known = [&out](const std::string& node) {
        return std::any_of(out.begin(), out.end(), [&](const SerialDeviceId& d) { return d.node == node; });
    };
    for (const QSerialPortInfo& p : QSerialPortInfo::availablePorts()) {
        SerialDeviceId id;
        id.path = id.node = p.systemLocation().toStdString();
        id.byIdLink = byIdLinkFor(id.node);
        id.serialNumber = p.serialNumber().toStdString();
        id.vendorId = p.hasVendorIdentifier() ? p.vendorIdentifier() : 0;
        id.productId = p.hasProductIdentifier() ? p.productIdentifier() : 0;
        out.push_back(std::move(id));
    }
    const QFileInfoList links =
        QDir(byIdDir_).entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& link : links) {
        const std::string node = link.canonicalFilePath().toStdString();
        // Skips plain files, dangling links and nodes already gathered, including one added by an
        // earlier link in this loop.
        if (!link.isSymLink() || node.empty() || known(node))
            continue;
        SerialDeviceId id;
        id.path = id.node = node;
        id.byIdLink = link.absoluteFilePath().toStdString();
        out.push_back(std::move(id));
    }
    if (const std::string node = canonical(alsoPath); !node.empty()) {
        const auto at = std::find_if(out.begin(), out.end(), [&](const SerialDeviceId& d) { return d.node == node; });
        if (at != out.end()) {
            at->path = alsoPath.toStdString(); // what is there now answers to that name
        } else {
            SerialDeviceId id;
            id.path = alsoPath.toStdString();
            id.node = node;
            out.push_back(std::move(id));
        }
    }
    return out;
}

QString SerialDeviceScan::locate() const {
    // Passing the lost path along lets a pseudo-terminal, which the port list lacks, be found
    // again by its path.
    const std::vector<SerialDeviceId> now = present(QString::fromStdString(lost_.path));
    return QString::fromStdString(findSameDevice(lost_, now));
}

} // namespace tl
