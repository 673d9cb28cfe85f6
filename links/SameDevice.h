#pragma once
// Which present serial device is the one that was lost: the reconnect reopens it even when it comes
// back under another ttyACM number. Plain C++: the scan of /dev happens elsewhere.

#include <cstdint>
#include <span>
#include <string>

namespace tl {

/// What is known about one serial device; empty fields and zero ids are unknown.
struct SerialDeviceId {
    std::string path;     ///< the path that was opened, or the device node of a present device
    std::string node;     ///< the device node `path` resolves to (/dev/ttyACM0); may equal path
    std::string byIdLink; ///< full path of the /dev/serial/by-id link naming it
    std::string serialNumber;
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;

    bool hasIdentity() const { return !byIdLink.empty() || !serialNumber.empty(); }
};

/// The path to reopen for `lost` among the `present` devices; empty while it is not back. The
/// same by-id link wins, then the same serial number (and USB ids when both sides know them), then
/// the same path, unless the device there has another serial number, by-id link or USB ids, or
/// none of them while the lost one had some.
std::string findSameDevice(const SerialDeviceId& lost, std::span<const SerialDeviceId> present);

} // namespace tl
