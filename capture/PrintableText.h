#pragma once
// What counts as a printable text line on a link: ASCII graphic characters, blanks and tabs, and whole UTF-8
// sequences. Shared by the text decoder and the text found between frames.

#include <cstddef>
#include <cstdint>

namespace tl::text {

inline constexpr bool isLineEnd(std::uint8_t b) {
    return b == '\n' || b == '\r';
}

/// Bytes of a whole UTF-8 sequence of two to four bytes at p (n available), 0 when it is not one or is cut.
inline std::size_t utf8SequenceAt(const std::uint8_t* p, std::size_t n) {
    const std::uint8_t b = p[0];
    std::size_t length = b >= 0xC2 && b <= 0xDF ? 2 : b >= 0xE0 && b <= 0xEF ? 3 : b >= 0xF0 && b <= 0xF4 ? 4 : 0;
    if (length == 0 || length > n) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((p[i] & 0xC0) != 0x80) {
            return 0;
        }
    }
    // Overlong three- and four-byte forms, surrogates and code points past U+10FFFF.
    if ((b == 0xE0 && p[1] < 0xA0) || (b == 0xED && p[1] > 0x9F) || (b == 0xF0 && p[1] < 0x90) ||
        (b == 0xF4 && p[1] > 0x8F)) {
        return 0;
    }
    return length;
}

/// Length of the longest printable prefix of [p, p + n).
inline std::size_t printablePrefix(const std::uint8_t* p, std::size_t n) {
    std::size_t i = 0;
    while (i < n) {
        const std::uint8_t b = p[i];
        if ((b >= 0x20 && b < 0x7F) || b == '\t') {
            ++i;
            continue;
        }
        const std::size_t sequence = b >= 0x80 ? utf8SequenceAt(p + i, n - i) : 0;
        if (sequence == 0) {
            break;
        }
        i += sequence;
    }
    return i;
}

inline bool isPrintable(const std::uint8_t* p, std::size_t n) {
    return printablePrefix(p, n) == n;
}

} // namespace tl::text
