#pragma once
// Number to seven-segment text: what the digit displays show for a value.

#include <string>

namespace tl {

/// Six digit slots, right-aligned, blanks in front, three decimals while the rounded value fits
/// ("  1.500", "-12.250"), then one decimal fewer at a time ("2929.00", "29290.0", "292900", "-29290").
/// A minus takes the slot left of the first digit; a '.' lights the decimal point of the slot before
/// it. Only a value whose rounded integer part needs more than the six slots, NaN or an infinite
/// value gives the overflow pattern kSegmentOverflow.
std::string segmentText(double value);

inline constexpr int kSegmentDigits = 6;
inline constexpr int kSegmentDecimals = 3;
inline constexpr const char* kSegmentOverflow = "------";

} // namespace tl
