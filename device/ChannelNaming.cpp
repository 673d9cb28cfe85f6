/*
 * Copies a device's description into the sample model, skipping whatever is empty or already the
 * same, and decides whether the user's title or the device's name is shown.
 */
#include "ChannelNaming.h"

#include "SampleModel.h"

namespace tl::device {

void applyToModel(const DeviceDescription& description, SampleModel& model) {
    for (int c = 1; c <= kChannels; ++c) {
        // Channels count from 1 in the description and from 0 in the model.
        if (!description.channelName(c).empty() && model.title(c - 1) != description.channelName(c))
            model.setTitle(c - 1, description.channelName(c));
        if (!description.channelUnit(c).empty() && model.unit(c - 1) != description.channelUnit(c))
            model.setUnit(c - 1, description.channelUnit(c));
    }
    // Microseconds to seconds: 1000 gives 0.001.
    const double period = description.periodUs() * 1e-6;
    if (description.periodUs() != 0 && model.samplePeriod() != period)
        model.setSamplePeriod(period);
}

std::string shownTitle(std::string_view userTitle, std::string_view defaultTitle, std::string_view deviceName) {
    if (userTitle != defaultTitle || deviceName.empty())
        return std::string(userTitle);
    return std::string(deviceName);
}

} // namespace tl::device
