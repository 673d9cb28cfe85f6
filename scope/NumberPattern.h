#pragma once
// The number pattern "#,##0.###" of the statistics lines.

#include <string>

namespace tl {

/// Separators of the user's locale (UTF-8 text, may be more than one byte or empty).
struct NumberSymbols {
    std::string decimalPoint = ".";
    std::string groupSeparator = ",";
};

/// At least one integer digit grouped by thousands, up to three decimals without trailing zeros,
/// no decimal point when none remain; -0 shows as 0. Non-finite values show as NAN, INF, -INF.
std::string formatGrouped3(double v, const NumberSymbols& symbols = {});

} // namespace tl
