#include "SameDevice.h"

namespace tl {
namespace {

/// The path that was opened names `d` now. The old node alone does not count: a link's pts node
/// is soon reused by an unrelated terminal.
bool samePlace(const SerialDeviceId& lost, const SerialDeviceId& d) {
    return d.path == lost.path || d.node == lost.path || d.byIdLink == lost.path;
}

bool idsAgree(const SerialDeviceId& lost, const SerialDeviceId& d) {
    const bool bothKnown = lost.vendorId != 0 && d.vendorId != 0;
    return !bothKnown || (lost.vendorId == d.vendorId && lost.productId == d.productId);
}

/// A device that says it is something else: another serial number or another by-id name.
bool contradicts(const SerialDeviceId& lost, const SerialDeviceId& d) {
    if (!lost.serialNumber.empty() && !d.serialNumber.empty() && lost.serialNumber != d.serialNumber)
        return true;
    if (!lost.byIdLink.empty() && !d.byIdLink.empty() && lost.byIdLink != d.byIdLink)
        return true;
    return !idsAgree(lost, d);
}

/// Reopen by the path the user chose when it names this device, else by the device's own node.
std::string pathFor(const SerialDeviceId& lost, const SerialDeviceId& d) {
    if (lost.path == d.byIdLink || lost.path == d.path || lost.path == d.node)
        return lost.path;
    return d.node.empty() ? d.path : d.node;
}

} // namespace

std::string findSameDevice(const SerialDeviceId& lost, std::span<const SerialDeviceId> present) {
    if (!lost.byIdLink.empty())
        for (const SerialDeviceId& d : present)
            if (d.byIdLink == lost.byIdLink)
                return pathFor(lost, d);
    if (!lost.serialNumber.empty())
        for (const SerialDeviceId& d : present)
            if (d.serialNumber == lost.serialNumber && idsAgree(lost, d))
                return pathFor(lost, d);
    // A device that had a by-id name or serial number is only taken back with one: a node whose
    // names are not made yet (udev follows the node) may be anything.
    for (const SerialDeviceId& d : present)
        if (samePlace(lost, d) && !contradicts(lost, d) && (!lost.hasIdentity() || d.hasIdentity()))
            return pathFor(lost, d);
    return {};
}

} // namespace tl
