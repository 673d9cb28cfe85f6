#pragma once
// Where the device's description meets the sample model and the titles the user set.

#include "DeviceDescription.h"

#include <string>
#include <string_view>

namespace tl {
class SampleModel;
}

namespace tl::device {

/// Writes the described names, units and period into the model (names and units the device did not give stay).
void applyToModel(const DeviceDescription& description, SampleModel& model);

/// The title shown for a channel. The rule: a title the user changed (anything but its default, "CH1" ... "CH10")
/// wins over the device's name; a title still at its default gives way to the name the device sent, if any.
std::string shownTitle(std::string_view userTitle, std::string_view defaultTitle, std::string_view deviceName);

} // namespace tl::device
