/*
 * Passes a received line through the parser and the description to the model, and turns an
 * assignment by name into a set command.
 */
#include "DeviceSession.h"

#include "ChannelNaming.h"

namespace tl::device {

std::optional<DeviceLine> DeviceSession::takeLine(std::string_view line, SampleModel& model) {
    auto parsed = parseDeviceLine(line);
    // A repeated line leaves the model untouched.
    if (parsed && description_.apply(*parsed))
        applyToModel(description_, model);
    return parsed;
}

std::optional<SetCommand> DeviceSession::commandFor(const Assignment& assignment) const {
    const auto id = description_.variableId(assignment.name);
    return id ? encodeSetCommand(*id, assignment.value) : std::nullopt;
}

} // namespace tl::device
