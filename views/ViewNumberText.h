#pragma once
// Number texts of the extension views: read-outs, scale labels and bar value marks.

#include <string>

namespace tl {

/// "##0.00": at least one integer digit, exactly two decimals, no minus sign on a value that rounds to
/// zero; magnitudes from 1e9 on in exponent form ("1.23E+10"); "NAN", "INF" and "-INF" for the rest.
std::string fixedTwoText(double v);

/// "##0.#": at most one decimal, none when it is zero ("5", "12.5", "-7.3"); non-finite as above.
std::string optionalDecimalText(double v);

/// "#,##0.###": thousands grouped with commas, up to three decimals without trailing zeros.
std::string valueMarkText(double v);

} // namespace tl
