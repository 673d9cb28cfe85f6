#pragma once
// Edge detection with hysteresis, one sample at a time.

#include "TriggerSettings.h"

namespace tl {

/// A Schmitt trigger: a rising edge is the first sample >= level after one below level - hysteresis,
/// a falling edge the first sample <= level after one above level + hysteresis. NaN samples are skipped.
class EdgeDetector {
public:
    void configure(TriggerEdge edge, float level, float hysteresis);
    /// Forgets the past: the next edge needs the signal to cross from the far side first.
    void reset() { belowSeen_ = aboveSeen_ = false; }
    /// True when this sample completes an edge of the configured kind.
    bool feed(float v) {
        if (v != v)
            return false;
        bool fired = false;
        if (watchRising_) {
            if (belowSeen_ && v >= level_) {
                fired = true;
                belowSeen_ = false;
            }
            if (v < lowArm_)
                belowSeen_ = true;
        }
        if (watchFalling_) {
            if (aboveSeen_ && v <= level_) {
                fired = true;
                aboveSeen_ = false;
            }
            if (v > highArm_)
                aboveSeen_ = true;
        }
        return fired;
    }

private:
    float level_ = 0, lowArm_ = 0, highArm_ = 0;
    bool watchRising_ = true, watchFalling_ = false;
    bool belowSeen_ = false, aboveSeen_ = false;
};

} // namespace tl
