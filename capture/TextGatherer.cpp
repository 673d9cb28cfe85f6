#include "TextGatherer.h"

#include "PrintableText.h"

namespace tl {

std::size_t TextGatherer::take(const std::uint8_t* bytes, std::size_t count, Sink& sink) {
    std::size_t textBytes = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t b = bytes[i];
        if (text::isLineEnd(b)) {
            if (length_ >= kMinLine && pendingUtf8_ == 0) {
                sink.onGatheredLine({line_.data(), length_});
                textBytes += length_ + 1;
                lineEndSeen_ = true;
            } else if (length_ == 0 && lineEndSeen_) {
                ++textBytes; // the LF of CR LF
                lineEndSeen_ = false;
            }
            length_ = 0;
            pendingUtf8_ = 0;
            continue;
        }
        lineEndSeen_ = false;
        bool printable = (b >= 0x20 && b < 0x7F) || b == '\t';
        if (pendingUtf8_ != 0) {
            if ((b & 0xC0) == 0x80) {
                printable = true;
                --pendingUtf8_;
            } else {
                length_ = 0; // a cut character: the line so far is garbage, and this byte is looked at afresh
                pendingUtf8_ = 0;
            }
        }
        if (pendingUtf8_ == 0 && b >= 0xC2 && b <= 0xF4) {
            printable = true;
            pendingUtf8_ = b <= 0xDF ? 1 : b <= 0xEF ? 2 : 3;
        }
        if (!printable) {
            length_ = 0;
            pendingUtf8_ = 0;
            continue;
        }
        if (length_ == kMaxLine && pendingUtf8_ == 0) {
            sink.onGatheredLine({line_.data(), length_});
            textBytes += length_;
            length_ = 0;
        }
        if (length_ < kMaxLine) {
            line_[length_++] = static_cast<char>(b);
        } else {
            length_ = 0; // a character straddling the piece size: drop the piece rather than split the character
            pendingUtf8_ = 0;
        }
    }
    return textBytes;
}

} // namespace tl
