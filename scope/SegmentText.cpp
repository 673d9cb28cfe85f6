#include "SegmentText.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace tl {

std::string segmentText(double value) {
    if (!std::isfinite(value))
        return kSegmentOverflow;
    const double scaled = std::round(std::abs(value) * 1000.0); // halves away from zero
    const bool negative = value < 0 && scaled > 0;              // no "-0.000"
    // Positive values may use all six slots; a negative one gives a slot to its sign.
    const double limit = negative ? 99999.0 : 999999.0;
    if (scaled > limit)
        return kSegmentOverflow;
    const auto milli = static_cast<std::int64_t>(scaled);
    std::string digits = std::to_string(milli);
    if (digits.size() < kSegmentDecimals + 1)
        digits.insert(0, kSegmentDecimals + 1 - digits.size(), '0');
    if (negative)
        digits.insert(0, 1, '-');
    digits.insert(digits.size() - kSegmentDecimals, 1, '.');
    const std::size_t width = kSegmentDigits + 1; // six slots plus the point
    return std::string(width - digits.size(), ' ') + digits;
}

} // namespace tl
