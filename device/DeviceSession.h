#pragma once
// One device on one link: its "#TLX " lines go into the description and the sample model; assignments by
// name become set commands. What the window and the capture command share.

#include "Assignment.h"
#include "DeviceDescription.h"
#include "SetCommand.h"

#include <optional>
#include <string_view>

namespace tl {
class SampleModel;
}

namespace tl::device {

class DeviceSession {
public:
    /// Takes one received text line (any line; others are not device lines). A description line updates the
    /// description and the model's titles, units and period. Returns the parsed line for the panels.
    std::optional<DeviceLine> takeLine(std::string_view line, SampleModel& model);

    /// The set command for `NAME=VALUE`; nullopt while the device has described no variable of that name.
    std::optional<SetCommand> commandFor(const Assignment& assignment) const;

    const DeviceDescription& description() const { return description_; }
    /// Another device or a reopened link: everything described is forgotten (the model keeps its texts).
    void reset() { description_.clear(); }

private:
    DeviceDescription description_;
};

} // namespace tl::device
