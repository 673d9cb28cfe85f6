#pragma once
// Number to seven-segment text: what the digit displays show for a value.

#include <string>

namespace tl {

/// Six digit slots, three of them decimals, right-aligned, blanks in front, e.g. 1.5 -> "  1.500",
/// -12.25 -> "-12.250". A minus takes the slot left of the first digit. A '.' lights the decimal
/// point of the slot before it. Values rounded to 3 decimals that need more than the six slots, and
/// NaN or infinite values, give the overflow pattern kSegmentOverflow.
std::string segmentText(double value);

inline constexpr int kSegmentDigits = 6;
inline constexpr int kSegmentDecimals = 3;
inline constexpr const char* kSegmentOverflow = "------";

} // namespace tl
