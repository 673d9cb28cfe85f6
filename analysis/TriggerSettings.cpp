/*
 * Works out where the trigger sits in its window and names the trigger states.
 */
#include "TriggerSettings.h"

#include <algorithm>
#include <cmath>

namespace tl {

std::size_t TriggerSettings::preTriggerSamples() const {
    const std::size_t length = std::max<std::size_t>(windowLength, 1);
    // NaN or infinity counts as 0 percent; clamp alone would pass NaN through.
    const double share = std::clamp(std::isfinite(preTriggerPercent) ? preTriggerPercent : 0.0, 0.0, 100.0);
    const auto pre = static_cast<std::size_t>(std::llround(static_cast<double>(length) * share / 100.0));
    // 100 percent of 1000 gives 1000, capped to 999 so the trigger sample stays inside.
    return std::min(pre, length - 1);
}

} // namespace tl

namespace tl {

const char* triggerStateName(TriggerState state) {
    switch (state) {
    case TriggerState::Armed:
        return "armed";
    case TriggerState::Triggered:
        return "triggered";
    case TriggerState::Held:
        return "held";
    }
    return "";
}

} // namespace tl
