/*
 * Sets the arming levels for feed() and clears its memory.
 */
#include "EdgeDetector.h"

#include <cmath>

namespace tl {

void EdgeDetector::configure(TriggerEdge edge, float level, float hysteresis) {
    // Non-finite or negative hysteresis counts as 0: both arming levels then equal level.
    const float h = std::isfinite(hysteresis) && hysteresis > 0 ? hysteresis : 0.0f;
    level_ = level;
    lowArm_ = level - h;
    highArm_ = level + h;
    watchRising_ = edge != TriggerEdge::Falling;
    watchFalling_ = edge != TriggerEdge::Rising;
    reset();
}

} // namespace tl
