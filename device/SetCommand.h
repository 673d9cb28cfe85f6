#pragma once
// The 7-byte set command that writes a device variable: 0x40, id, the value as a little-endian IEEE 754
// single, 0x29.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tl::device {

using SetCommand = std::array<std::uint8_t, 7>;

/// nullopt for an id outside 1..16.
std::optional<SetCommand> encodeSetCommand(int id, float value);

/// A value typed by the user ("1.25", "-3e-4", "inf"; blanks around it allowed); nullopt when it is not one
/// whole number.
std::optional<float> parseValueText(std::string_view text);

} // namespace tl::device
