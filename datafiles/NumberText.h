#pragma once
// Number text of the data files: the general format with 15 significant digits.

#include <cstddef>
#include <string>

namespace tl::numtext {

/// Longest text formatGeneral writes ("-1.23456789012345E-308" and the like), without a terminator.
inline constexpr std::size_t kMaxChars = 24;

/// Writes v rounded to 15 significant digits, trailing zeros and a bare point removed: fixed notation
/// for 0.0001 <= |v| < 1E15 (after rounding), else mantissa + "E" + exponent ("5E-5", "2.5E20");
/// "0" for zero (also -0), "NAN", "INF", "-INF". The separator is always ".". Returns the length.
std::size_t formatGeneral(double v, char* out);

std::string formatGeneral(double v);

} // namespace tl::numtext
