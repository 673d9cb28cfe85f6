#pragma once
// Chains of frames of one length in the receive buffer: the evidence a hunting or recovering decoder locks on.

#include "BlockBuffer.h"
#include "SilenceEvidence.h"

#include <cstddef>

namespace tl {

/// Reads the buffer and the silence evidence only.
class FrameChain {
public:
    static constexpr std::size_t kLockFrames = 3; ///< chained frames that lock without block-boundary evidence
    static constexpr int kTextLinesBetween = 2;   ///< text lines between two frames of a chain: bounds the bytes held

    /// textLines: printed lines between two frames chain them as well (a device printing after every frame locks).
    FrameChain(const BlockBuffer& rx, const SilenceEvidence& silence, bool textLines)
        : rx_(rx), silence_(silence), textLines_(textLines) {}

    /// Frames of `length` chained from pos, counted into frames: Pass when there are kLockFrames of them or, from a
    /// block start, fewer that end at a block end. A chain across a whole-block frame is no candidate.
    FrameVerdict at(std::size_t pos, std::size_t length, bool blockStart, std::size_t& frames) const {
        // Inline for the common answer: no frame of this length at pos (recovery and hunting ask every length).
        const FrameVerdict first = rx_.frameAt(pos, length);
        if (first != FrameVerdict::Pass) {
            frames = 0;
            return first;
        }
        return follow(pos, length, blockStart, frames);
    }
    /// A block end right after the frame at pos counts as its end (see BlockBuffer::closesFrame).
    bool closes(std::size_t pos, std::size_t length) const;
    /// Only while blocks are frames does a whole-block frame inside a candidate speak against it.
    bool straddlesWholeBlock(std::size_t pos, std::size_t length) const;

private:
    FrameVerdict follow(std::size_t pos, std::size_t length, bool blockStart, std::size_t& frames) const;

    const BlockBuffer& rx_;
    const SilenceEvidence& silence_;
    bool textLines_;
};

} // namespace tl
