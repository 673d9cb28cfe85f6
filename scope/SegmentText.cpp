#include "SegmentText.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace tl {

namespace {

constexpr double kPowersOfTen[] = {1.0, 10.0, 100.0, 1000.0};
static_assert(sizeof kPowersOfTen / sizeof kPowersOfTen[0] == kSegmentDecimals + 1);

/// The value with `decimals` decimals in the six slots, or empty when it needs more slots.
std::string fitted(double value, int decimals) {
    const double scaled = std::round(std::abs(value) * kPowersOfTen[decimals]); // halves away from zero
    const bool negative = value < 0 && scaled > 0;                              // no "-0.000"
    // Positive values may use all six slots; a negative one gives a slot to its sign.
    const double limit = negative ? 99999.0 : 999999.0;
    if (scaled > limit)
        return {};
    std::string digits = std::to_string(static_cast<std::int64_t>(scaled));
    const auto leading = static_cast<std::size_t>(decimals + 1); // at least one digit before the point
    if (digits.size() < leading)
        digits.insert(0, leading - digits.size(), '0');
    if (negative)
        digits.insert(0, 1, '-');
    std::size_t slots = digits.size();
    if (decimals > 0)
        digits.insert(digits.size() - static_cast<std::size_t>(decimals), 1, '.');
    return std::string(kSegmentDigits - slots, ' ') + digits;
}

} // namespace

std::string segmentText(double value) {
    if (!std::isfinite(value))
        return kSegmentOverflow;
    // Rounding decides the width: 999.9996 becomes 1000.000, which needs seven slots, so it shows "1000.00".
    for (int decimals = kSegmentDecimals; decimals >= 0; --decimals) {
        std::string text = fitted(value, decimals);
        if (!text.empty())
            return text;
    }
    return kSegmentOverflow;
}

} // namespace tl
