#pragma once
// The text of tracelynx-capture's --trigger: CH:rising|falling|either:LEVEL[:PRE_PERCENT].

#include "TriggerSettings.h"

#include <optional>
#include <string>

namespace tl {

/// Channel 1..10, an edge name, a finite level and an optional pre-trigger share 0..100 (default
/// the trigger panel's). Mode Normal, no hysteresis; the window length is left to the caller.
/// None when any part is missing, extra or out of range.
std::optional<TriggerSettings> parseTriggerText(const std::string& text);

} // namespace tl
