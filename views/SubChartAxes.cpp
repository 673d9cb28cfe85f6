/*
 * Computes plot axis limits: an index window that slides once the index passes 50, and ranges that
 * widen for finite values.
 */
#include "SubChartAxes.h"

#include <algorithm>
#include <cmath>

namespace tl {

void TrackedRange::take(double v) {
    if (!std::isfinite(v))
        return;
    lo = std::min(lo, v);
    hi = std::max(hi, v);
}

void SampleAxis::clear() {
    range_ = {0, kSpan};
}

void SampleAxis::follow(std::int32_t n) {
    if (n > kSpan)
        range_ = {double(n) - kSpan, double(n)};
}

void SampleAxis::take(std::int32_t x) {
    range_.take(double(x));
}

// A flat [5, 5] is drawn as [4, 6].
TrackedRange drawnValueRange(const TrackedRange& tracked) {
    if (tracked.hi > tracked.lo)
        return tracked;
    return {tracked.lo - 1, tracked.hi + 1};
}

} // namespace tl
