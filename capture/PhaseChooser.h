#pragma once
// Where a locked stream goes on after a damaged frame: its old phase, moved by the byte or two the damage cost.

#include "BlockBuffer.h"

#include <cstddef>

namespace tl {

/// Looks for the locked length at the phase nearest to where the stream after the damaged frame at the
/// buffer's head would have continued. Reads the buffer only.
class PhaseChooser {
public:
    /// blocksAreFrames: a frame straddling a whole-block frame is no candidate; silence: block ends confirm.
    PhaseChooser(const BlockBuffer& rx, std::size_t length, bool blocksAreFrames, bool silence);

    /// Zero, then one to three bytes off (lost bytes first, then gained ones), each over the next few frames:
    /// the first confirmed frame goes to pos. Wait: the bytes at hand cannot decide yet.
    FrameVerdict nearPhase(std::size_t& pos) const;

private:
    FrameVerdict confirmedFrameAt(std::size_t pos) const;
    bool damagedFramesBefore(std::size_t k, int offset) const;

    const BlockBuffer& rx_;
    std::size_t length_;
    bool blocksAreFrames_;
    bool silence_;
};

} // namespace tl
