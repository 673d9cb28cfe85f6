/*
 * Accepts an axis range only if max exceeds min, and mirrors a maximum into a minimum.
 */
#include "ManualRange.h"

namespace tl {

std::optional<ManualRange> validateManualRange(double max, double min, bool inverted) {
    if (!(max > min))
        return std::nullopt;
    return ManualRange{min, max, inverted};
}

double mirroredMinimum(double max) {
    return max == 0.0 ? 0.0 : -max;
}

} // namespace tl
