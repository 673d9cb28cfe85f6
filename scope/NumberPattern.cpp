/*
 * Writes a number with grouped thousands and at most three decimals, by letting snprintf round it
 * and then rebuilding the digits with the caller's separators.
 */
#include "NumberPattern.h"

#include <cmath>
#include <cstdio>

namespace tl {

std::string formatGrouped3(double v, const NumberSymbols& symbols) {
    if (std::isnan(v))
        return "NAN";
    if (std::isinf(v))
        return v < 0 ? "-INF" : "INF";
    char buf[400]; // enough for the largest double in fixed notation
    std::snprintf(buf, sizeof buf, "%.3f", v);
    std::string digits(buf);
    bool negative = false;
    // The sign comes off first, or it would count as a digit and -123 would become -,123.
    if (!digits.empty() && digits[0] == '-') {
        negative = true;
        digits.erase(0, 1);
    }
    const std::size_t dot = digits.find('.');
    std::string integer = digits.substr(0, dot);
    std::string fraction = dot == std::string::npos ? std::string() : digits.substr(dot + 1);
    while (!fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
    if (integer == "0" && fraction.empty())
        negative = false; // a value that rounds to zero has no sign

    std::string out = negative ? "-" : "";
    const std::size_t n = integer.size();
    for (std::size_t i = 0; i < n; ++i) {
        // A separator goes where a multiple of three digits remains: 1234567 gets one before i = 1
        // and i = 4.
        if (i > 0 && (n - i) % 3 == 0)
            out += symbols.groupSeparator;
        out += integer[i];
    }
    if (!fraction.empty())
        out += symbols.decimalPoint + fraction;
    return out;
}

} // namespace tl
