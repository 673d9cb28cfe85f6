#pragma once
// Numbers as firmware prints them, in C notation whatever the locale: 12, -1.5e-3, +0.25, .5, nan, -inf.

#include <charconv>
#include <string_view>
#include <system_error>

namespace tl::text {

/// The whole token read as one number (no blanks, no trailing characters); false when it is not one. Values
/// beyond float range become infinities, as a float channel would show them.
inline bool parseNumber(std::string_view token, float& value) {
    const char* first = token.data();
    const char* last = first + token.size();
    if (first != last && *first == '+') {
        ++first; // printf("%+f") signs; from_chars takes only '-'
        if (first != last && *first == '-') {
            return false;
        }
    }
    if (first == last) {
        return false;
    }
    double v = 0;
    const auto [end, error] = std::from_chars(first, last, v, std::chars_format::general);
    if (end != last || (error != std::errc{} && error != std::errc::result_out_of_range)) {
        return false;
    }
    if (error == std::errc::result_out_of_range) {
        return false; // beyond double range: not something a float channel was printed from
    }
    value = static_cast<float>(v);
    return true;
}

} // namespace tl::text
