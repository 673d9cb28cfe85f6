#pragma once
// Printed text lines between the frames of a stream, as they lie in the receive buffer.

#include "BlockBuffer.h"

#include <cstddef>

namespace tl {

/// Reads the buffer only. Between frames a line ends with LF or CR LF; a lone CR ends none: it is the trailer
/// of three-channel frames and a frequent value byte.
class FrameTextLines {
public:
    explicit FrameTextLines(const BlockBuffer& rx) : rx_(rx) {}

    /// One text line at pos (printable bytes, at most a gathered line's length, then its line end): end goes
    /// past it. Wait: the line end has not arrived yet.
    FrameVerdict lineAt(std::size_t pos, std::size_t& end) const;
    /// A text line of less than a frame of `length` at pos, and a frame of that length right after its line end,
    /// given the printable bytes at pos among the first `length` received (text::printablePrefix). The line may
    /// end on CR LF where the CR is that frame's trailer (three channels): the LF is no frame's.
    bool lineThenFrameAt(std::size_t pos, std::size_t length, std::size_t printable) const;

private:
    FrameVerdict lineEndAt(std::size_t pos, std::size_t& end) const;

    const BlockBuffer& rx_;
};

} // namespace tl
