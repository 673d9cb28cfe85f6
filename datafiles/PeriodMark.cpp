/*
 * Writes the sample period as a marked word and finds it again in a header text.
 */
#include "PeriodMark.h"

#include <charconv>
#include <cmath>

namespace tl {

namespace {
constexpr std::string_view kWord = "period=";
}

std::string periodMark(double seconds) {
    // The negated comparison also turns away NaN, for which seconds > 0 is false.
    if (!(seconds > 0) || !std::isfinite(seconds))
        return {};
    char buf[40];
    const auto r = std::to_chars(buf, buf + sizeof buf, seconds);
    return std::string(kWord) + std::string(buf, r.ptr) + "s";
}

double periodFromMark(std::string_view text) {
    // The search resumes one character further on, so a rejected candidate, even one with a zero
    // or negative number, does not hide a later word.
    for (std::size_t at = text.find(kWord); at != std::string_view::npos; at = text.find(kWord, at + 1)) {
        // A word of its own: at the start, after a space or after the CSV mark's ';'.
        if (at != 0 && text[at - 1] != ' ' && text[at - 1] != ';')
            continue;
        const char* begin = text.data() + at + kWord.size();
        const char* end = text.data() + text.size();
        double v = 0;
        const auto r = std::from_chars(begin, end, v);
        if (r.ec != std::errc() || r.ptr == end || *r.ptr != 's')
            continue;
        if (v > 0 && std::isfinite(v))
            return v;
    }
    return 0;
}

} // namespace tl
