/*
 * Turns doubles into short display texts. Each public function first settles NaN and infinities,
 * then switches to exponent form above its limit, and only then formats with fixed decimals. That
 * order matters, because the fixed formatter writes into a small buffer.
 */
#include "ViewNumberText.h"

#include <cmath>
#include <cstdio>

namespace tl {

namespace {

constexpr double kExponentFrom = 1e9;

bool nonFinite(double v, std::string& text) {
    if (std::isnan(v))
        text = "NAN";
    else if (std::isinf(v))
        text = v > 0 ? "INF" : "-INF";
    else
        return false;
    return true;
}

/// Fixed text with `decimals` places; a value that rounds to zero loses its minus sign.
std::string fixed(double v, int decimals) {
    // Callers keep magnitudes below 1e15, which fits easily; the largest doubles would need over
    // 300 digits.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    std::string s = buf;
    // "-0.00" becomes "0.00", while "-0.01" contains another digit and keeps its sign.
    if (s.front() == '-' && s.find_first_not_of("-0.") == std::string::npos)
        s.erase(0, 1);
    return s;
}

std::string exponent(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2E", v);
    return buf;
}

void trimZeros(std::string& s) {
    const auto dot = s.find('.');
    // Without a decimal point the zeros belong to the integer, and "100" must not become "1".
    if (dot == std::string::npos)
        return;
    while (s.back() == '0')
        s.pop_back();
    if (s.back() == '.')
        s.pop_back();
}

} // namespace

std::string fixedTwoText(double v) {
    std::string s;
    if (nonFinite(v, s))
        return s;
    // The limit is tested before rounding, so 999999999.999 still comes out as "1000000000.00".
    return std::abs(v) >= kExponentFrom ? exponent(v) : fixed(v, 2);
}

std::string optionalDecimalText(double v) {
    std::string s;
    if (nonFinite(v, s))
        return s;
    if (std::abs(v) >= kExponentFrom)
        return exponent(v);
    s = fixed(v, 1);
    trimZeros(s);
    return s;
}

std::string valueMarkText(double v) {
    std::string s;
    if (nonFinite(v, s))
        return s;
    // Grouped digits stay readable for longer, so the exponent form starts only at 1e15 here.
    if (std::abs(v) >= kExponentFrom * 1e6)
        return exponent(v);
    s = fixed(v, 3);
    trimZeros(s);
    const bool negative = s.front() == '-';
    const std::size_t digitsFrom = negative ? 1 : 0;
    std::size_t intEnd = s.find('.');
    if (intEnd == std::string::npos)
        intEnd = s.size();
    // Working from the right keeps the positions still to come valid: "1234567.5" becomes
    // "1234,567.5", then "1,234,567.5". Counting from digitsFrom prevents "-,123".
    for (std::size_t at = intEnd; at > digitsFrom + 3; at -= 3)
        s.insert(at - 3, 1, ',');
    return s;
}

} // namespace tl
