/*
 * Computes zoomed axis spans and keeps a bounded stack of earlier zoom states for undo.
 */
#include "ZoomHistory.h"

namespace tl {

AxisSpan zoomedSpan(AxisSpan span, double percent) {
    // For [0, 10] at 114, c is 1.4 and the result [1.4, 8.6]; 150 collapses the span to its
    // centre.
    const double c = (span.upper - span.lower) * (percent - 100.0) / 100.0;
    return {span.lower + c, span.upper - c};
}

void ZoomHistory::push(const ZoomState& before) {
    if (steps_.size() == kMaxSteps)
        steps_.erase(steps_.begin());
    steps_.push_back(before);
}

std::optional<ZoomState> ZoomHistory::pop() {
    if (steps_.empty())
        return std::nullopt;
    ZoomState s = steps_.back();
    steps_.pop_back();
    return s;
}

} // namespace tl
