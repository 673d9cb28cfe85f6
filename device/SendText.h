#pragma once
// What the send panel puts on the link: typed text or hex bytes, then the chosen line ending.

#include <cstdint>
#include <string_view>
#include <vector>

namespace tl::device {

enum class LineEnding { None, Cr, Lf, CrLf };
enum class SendMode { Text, Hex };

struct SendBytes {
    std::vector<std::uint8_t> bytes;
    std::size_t badHexAt = 0; ///< 1-based position of the first character that is no hex byte; 0: valid
};

/// Text: the input's bytes as they are (UTF-8). Hex: pairs of hex digits, optionally "0x"-prefixed, separated by
/// blanks, commas, colons or dashes or not at all ("01 0x2A,ff", "012aff"). The line ending follows either.
SendBytes encodeSendText(std::string_view input, SendMode mode, LineEnding ending);

} // namespace tl::device
