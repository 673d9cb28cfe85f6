/*
 * Turns a double into short decimal text in the caller's buffer. The value is rounded once, to
 * scientific text with 15 digits; digits and exponent are then picked out of that text, and the
 * notation is chosen from the rounded exponent. The string overload runs the buffer version on a
 * local array.
 */
#include "NumberText.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace tl::numtext {

std::size_t formatGeneral(double v, char* out) {
    if (std::isnan(v)) {
        std::memcpy(out, "NAN", 3);
        return 3;
    }
    if (std::isinf(v)) {
        if (v < 0) {
            std::memcpy(out, "-INF", 4);
            return 4;
        }
        std::memcpy(out, "INF", 3);
        return 3;
    }
    if (v == 0) {
        out[0] = '0';
        return 1;
    }
    // Correctly rounded 15 digits first; the notation follows from the exponent after rounding, so
    // 9.999999999999995E14 becomes 1E15.
    char sci[32];
    const auto r = std::to_chars(sci, sci + sizeof sci, v, std::chars_format::scientific, 14);
    const char* p = sci;
    char* o = out;
    if (*p == '-') {
        *o++ = '-';
        ++p;
    }
    char digits[15];
    int nd = 0;
    for (; p < r.ptr && *p != 'e'; ++p)
        if (*p != '.')
            digits[nd++] = *p;
    int exp10 = 0;
    // from_chars takes a minus sign but no plus, so the '+' of "e+20" is stepped over first.
    std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), r.ptr, exp10);
    while (nd > 1 && digits[nd - 1] == '0')
        --nd;

    // 0.0001 gives e = -3 and stays fixed; 0.00005 gives e = -4 and becomes "5E-5".
    const int e = exp10 + 1; // value = 0.d1d2... x 10^e
    if (e >= -3 && e <= 15) {
        if (exp10 >= 0) {
            const int intDigits = exp10 + 1;
            // Zeros fill the places past the kept digits: 1200 has digits "12" and exp10 3.
            for (int i = 0; i < intDigits; ++i)
                *o++ = i < nd ? digits[i] : '0';
            if (nd > intDigits) {
                *o++ = '.';
                for (int i = intDigits; i < nd; ++i)
                    *o++ = digits[i];
            }
        } else {
            *o++ = '0';
            *o++ = '.';
            // 0.00123 has exp10 -3, so two zeros come before "123".
            for (int i = 0; i < -exp10 - 1; ++i)
                *o++ = '0';
            for (int i = 0; i < nd; ++i)
                *o++ = digits[i];
        }
    } else {
        *o++ = digits[0];
        if (nd > 1) {
            *o++ = '.';
            for (int i = 1; i < nd; ++i)
                *o++ = digits[i];
        }
        *o++ = 'E';
        // At most 18 characters precede the exponent, so o + 6 stays within kMaxChars.
        o = std::to_chars(o, o + 6, exp10).ptr;
    }
    return static_cast<std::size_t>(o - out);
}

std::string formatGeneral(double v) {
    char buf[kMaxChars];
    return std::string(buf, formatGeneral(v, buf));
}

} // namespace tl::numtext
