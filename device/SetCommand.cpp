/*
 * Packs a variable id and a float into the fixed set command, and reads the float from typed text.
 */
#include "SetCommand.h"

#include "DeviceLine.h"

#include <bit>
#include <charconv>

namespace tl::device {

std::optional<SetCommand> encodeSetCommand(int id, float value) {
    if (id < 1 || id > kVariables)
        return std::nullopt;
    // Shifting the bits fixes the byte order whatever the host's: 1.25 is 0x3FA00000, sent as 00
    // 00 A0 3F.
    const auto bits = std::bit_cast<std::uint32_t>(value);
    return SetCommand{0x40,
                      static_cast<std::uint8_t>(id),
                      static_cast<std::uint8_t>(bits),
                      static_cast<std::uint8_t>(bits >> 8),
                      static_cast<std::uint8_t>(bits >> 16),
                      static_cast<std::uint8_t>(bits >> 24),
                      0x29};
}

std::optional<float> parseValueText(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    // from_chars takes a minus sign but no plus.
    if (text.starts_with('+'))
        text.remove_prefix(1);
    float value = 0;
    const auto end = text.data() + text.size();
    const auto read = std::from_chars(text.data(), end, value);
    // Text left over, as in "1.25 V", is refused rather than cut off.
    if (text.empty() || read.ec != std::errc() || read.ptr != end)
        return std::nullopt;
    return value;
}

} // namespace tl::device
