#pragma once
// What a device has said about itself so far: channel names and units, the period and its variables with the
// values last described or acknowledged. Fed with parsed lines; read by the windows and the capture command.

#include "DeviceLine.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace tl::device {

struct Variable {
    std::string name;
    std::optional<float> value; ///< last described or acknowledged value
};

class DeviceDescription {
public:
    /// Applies one line; true when the description changed (acks and naks change only a variable's value).
    bool apply(const DeviceLine& line);
    /// Forgets everything (link closed or another device).
    void clear();

    /// Channel c (1..10); empty: not described.
    const std::string& channelName(int channel) const { return names_.at(static_cast<std::size_t>(channel - 1)); }
    const std::string& channelUnit(int channel) const { return units_.at(static_cast<std::size_t>(channel - 1)); }
    /// 0 when not described.
    std::uint32_t periodUs() const { return periodUs_; }
    /// By id (1..16).
    const std::map<int, Variable>& variables() const { return variables_; }
    /// The id of the variable of that name; nullopt when none.
    std::optional<int> variableId(std::string_view name) const;

private:
    std::array<std::string, kChannels> names_;
    std::array<std::string, kChannels> units_;
    std::uint32_t periodUs_ = 0;
    std::map<int, Variable> variables_;
};

} // namespace tl::device
