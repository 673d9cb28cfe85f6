#pragma once
// What a trigger looks for and how much of the signal it shows around the edge.

#include <cstddef>
#include <cstdint>

namespace tl {

enum class TriggerEdge { Rising, Falling, Either };

/// Auto: triggered windows when edges come, the latest samples otherwise. Normal: triggered windows
/// only. Single: the first triggered window is held until re-armed.
enum class TriggerMode { Auto, Normal, Single };

/// Armed: waiting for an edge. Triggered: edges are coming. Held: a single capture is kept.
enum class TriggerState { Armed, Triggered, Held };

struct TriggerSettings {
    int channel = 0; ///< trace index 0..9
    TriggerEdge edge = TriggerEdge::Rising;
    float level = 0.0f;
    /// A rising edge counts only after the signal was below level - hysteresis (falling: above
    /// level + hysteresis), so noise around the level does not trigger again.
    float hysteresis = 0.0f;
    double preTriggerPercent = 50.0; ///< share of the window before the trigger point, 0..100
    std::size_t windowLength = 1000; ///< samples shown, at least 1
    TriggerMode mode = TriggerMode::Auto;

    /// Place of the trigger point in the window: round(length * percent / 100), at most length - 1.
    std::size_t preTriggerSamples() const;

    bool operator==(const TriggerSettings&) const = default;
};

/// Points [start, start + length) of the source trace; start is negative when the trigger came before
/// the pre-trigger share had samples, so the trigger point keeps its place on screen.
struct TriggerWindow {
    std::int64_t start = 0;
    std::size_t length = 0;
    std::int64_t triggerPoint = -1; ///< point of the trigger sample; -1 when free-running
    bool triggered() const { return triggerPoint >= 0; }
    std::int64_t end() const { return start + static_cast<std::int64_t>(length); }
    bool operator==(const TriggerWindow&) const = default;
};

} // namespace tl

namespace tl {

/// "armed", "triggered" or "held", as the status bar shows the state.
const char* triggerStateName(TriggerState state);

} // namespace tl
