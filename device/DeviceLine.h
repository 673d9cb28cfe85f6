#pragma once
// The text lines a device sends about itself and in answer to set commands ("#TLX " lines): parsed into
// messages. Pure C++: no Qt, no I/O.

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace tl::device {

inline constexpr std::string_view kLinePrefix = "#TLX ";
inline constexpr std::size_t kNameMax = 15;
inline constexpr int kChannels = 10;
inline constexpr int kVariables = 16;

/// `#TLX ch=1 name=temp unit=degC`: either text may be missing.
struct ChannelLine {
    int channel = 0; ///< 1..10
    std::optional<std::string> name;
    std::optional<std::string> unit;
    bool operator==(const ChannelLine&) const = default;
};

/// `#TLX period_us=1000`
struct PeriodLine {
    std::uint32_t periodUs = 0; ///< > 0
    bool operator==(const PeriodLine&) const = default;
};

/// `#TLX var=3 name=kp value=1.25`: the value may be missing.
struct VariableLine {
    int id = 0; ///< 1..16
    std::string name;
    std::optional<float> value;
    bool operator==(const VariableLine&) const = default;
};

/// `#TLX ack var=3 value=1.25`: the value the device now holds.
struct AckLine {
    int id = 0;
    float value = 0;
    bool operator==(const AckLine& o) const { return id == o.id && std::memcmp(&value, &o.value, 4) == 0; }
};

/// `#TLX nak var=9`: no variable with that id (0..255).
struct NakLine {
    int id = 0;
    bool operator==(const NakLine&) const = default;
};

using DeviceLine = std::variant<ChannelLine, PeriodLine, VariableLine, AckLine, NakLine>;

/// True for a name or unit the device may send: 1..15 bytes of 0x21..0x7E other than '$'.
bool isValidName(std::string_view text);

/// Parses one received line (a trailing CR or LF is ignored). Fields are `key=value` separated by blanks;
/// unknown keys are ignored, a known key with a bad value (an invalid name, a number out of range) rejects the
/// line, and a line of no known kind gives nullopt.
std::optional<DeviceLine> parseDeviceLine(std::string_view line);

} // namespace tl::device
