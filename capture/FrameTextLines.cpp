/*
 * Tests whether the received bytes at a position form a text line, with Wait kept apart from Fail
 * so that a line still arriving is not rejected.
 */
#include "FrameTextLines.h"

#include "PrintableText.h"
#include "TextGatherer.h"

#include <algorithm>

namespace tl {

FrameVerdict FrameTextLines::lineAt(std::size_t pos, std::size_t& end) const {
    // Looks one byte past the limit, so a line of exactly kMaxLine bytes passes and a longer one
    // fails at once. The subtraction is unsigned: pos must not lie beyond the tail.
    const std::size_t n = std::min(rx_.tail() - pos, TextGatherer::kMaxLine + 1);
    const std::size_t printable = text::printablePrefix(rx_.bytes() + pos, n);
    if (printable > TextGatherer::kMaxLine) {
        return FrameVerdict::Fail;
    }
    return lineEndAt(pos + printable, end);
}

FrameVerdict FrameTextLines::lineEndAt(std::size_t pos, std::size_t& end) const {
    const std::size_t tail = rx_.tail();
    if (pos != tail && rx_[pos] == '\r') {
        ++pos;
    }
    if (pos == tail) {
        return FrameVerdict::Wait;
    }
    if (rx_[pos] != '\n') {
        return FrameVerdict::Fail;
    }
    end = pos + 1;
    return FrameVerdict::Pass;
}

bool FrameTextLines::lineThenFrameAt(std::size_t pos, std::size_t length, std::size_t printable) const {
    std::size_t end = 0;
    // With length 14, 13 printable bytes, CR at 13 and LF at 14 give end = pos + 15, the furthest
    // allowed.
    return printable < length && lineEndAt(pos + printable, end) == FrameVerdict::Pass && end <= pos + length + 1 &&
           rx_.frameAt(end, length) == FrameVerdict::Pass;
}

} // namespace tl
