/*
 * Builds the bytes to send from typed input, taking them as they are or reading hex pairs, then
 * adds the line ending. A hex error empties the result, so half-read input is never handed out.
 */
#include "SendText.h"

namespace tl::device {

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool isSeparator(char c) {
    return c == ' ' || c == '\t' || c == ',' || c == ':' || c == '-';
}

/// Returns the 1-based position of the first bad character, 0 when every byte was read.
std::size_t parseHex(std::string_view input, std::vector<std::uint8_t>& out) {
    std::size_t i = 0;
    while (i < input.size()) {
        if (isSeparator(input[i])) {
            ++i;
            continue;
        }
        // "0x2A" skips two characters, then reads 2 and 10 as 2 * 16 + 10 = 42.
        if (input[i] == '0' && i + 1 < input.size() && (input[i + 1] == 'x' || input[i + 1] == 'X'))
            i += 2;
        const int high = i < input.size() ? hexDigit(input[i]) : -1;
        const int low = i + 1 < input.size() ? hexDigit(input[i + 1]) : -1;
        // Reports where the pair starts, even if its second digit is the bad or missing one: "01
        // 2" gives 4.
        if (high < 0 || low < 0)
            return i + 1;
        out.push_back(static_cast<std::uint8_t>(high * 16 + low));
        i += 2;
    }
    return 0;
}

} // namespace

SendBytes encodeSendText(std::string_view input, SendMode mode, LineEnding ending) {
    SendBytes result;
    if (mode == SendMode::Hex) {
        result.badHexAt = parseHex(input, result.bytes);
        if (result.badHexAt != 0) {
            result.bytes.clear();
            return result;
        }
    } else {
        result.bytes.assign(input.begin(), input.end());
    }
    // CrLf passes both tests, which puts '\r' before '\n'.
    if (ending == LineEnding::Cr || ending == LineEnding::CrLf)
        result.bytes.push_back('\r');
    if (ending == LineEnding::Lf || ending == LineEnding::CrLf)
        result.bytes.push_back('\n');
    return result;
}

} // namespace tl::device
