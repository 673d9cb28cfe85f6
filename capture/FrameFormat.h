#pragma once
// Channel frame layout on the wire: 0x24, N little-endian floats, trailer byte 4N + 1.

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace tl::frame {

inline constexpr std::uint8_t kStartByte = 0x24;
inline constexpr int kMaxChannels = 10;      ///< channels the receiver uses; more are ignored
inline constexpr int kMaxBlockChannels = 63; ///< largest N a single block can carry (trailer <= 255)
inline constexpr std::size_t kMaxDeviceFrame = 42;
inline constexpr std::size_t kMinFrame = 6;
inline constexpr std::size_t kMaxBlock = 1024;     ///< largest block the serial reader delivers
inline constexpr std::size_t kMaxBlockFrame = 254; ///< longest frame a single block can be (N = 63)

constexpr std::size_t lengthFor(int channels) {
    return 4u * static_cast<std::size_t>(channels) + 2u;
}
constexpr int channelsFor(std::size_t length) {
    return static_cast<int>((length - 2u) / 4u);
}
static_assert(lengthFor(kMaxBlockChannels) == kMaxBlockFrame && lengthFor(kMaxChannels) == kMaxDeviceFrame);

/// The one-block-one-frame acceptance rule: start byte, trailer equal to its own offset, whole floats.
constexpr bool isFrame(const std::uint8_t* b, std::size_t len) {
    return len >= kMinFrame && len <= 256 && b[0] == kStartByte && b[len - 1] == len - 1 && (len - 2) % 4 == 0;
}

/// Value of channel k (0-based) of a frame, bit-exact from its four little-endian bytes.
inline float channelValue(const std::uint8_t* frame, int k) {
    const std::uint8_t* p = frame + 1 + 4 * k;
    const std::uint32_t bits =
        std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
    float v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

} // namespace tl::frame
