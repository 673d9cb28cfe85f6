#include "PhaseChooser.h"

#include "FrameFormat.h"

#include <algorithm>
#include <cstdlib>

namespace tl {

namespace {
/// Phase moves a damaged frame causes, most likely first: none (a flipped bit), bytes lost (a receiver overrun),
/// bytes gained (a glitch read as a character).
constexpr int kNearOffsets[] = {0, -1, -2, -3, 1, 2, 3};
constexpr std::size_t kNearFrames = 4; ///< frames after a damaged one where the old phase is sought

std::size_t moved(std::size_t pos, int offset) {
    return static_cast<std::size_t>(static_cast<std::ptrdiff_t>(pos) + offset);
}
} // namespace

PhaseChooser::PhaseChooser(const BlockBuffer& rx, std::size_t length, bool blocksAreFrames, bool silence)
    : rx_(rx), length_(length), blocksAreFrames_(blocksAreFrames), silence_(silence) {}

FrameVerdict PhaseChooser::nearPhase(std::size_t& pos) const {
    for (int offset : kNearOffsets) {
        // One damaged frame moves the phase by a byte or two, more damaged frames by up to three.
        for (std::size_t k = std::abs(offset) > 2 ? 2 : 1; k <= kNearFrames; ++k) {
            const std::size_t at = moved(rx_.head() + k * length_, offset);
            const FrameVerdict v = confirmedFrameAt(at);
            if (v == FrameVerdict::Wait) {
                return v;
            }
            if (v == FrameVerdict::Pass && damagedFramesBefore(k, offset)) {
                pos = at;
                return v;
            }
        }
    }
    return FrameVerdict::Fail;
}

// The k - 1 frames between the damaged one and a candidate k frames and offset bytes later each show a marker
// where it belongs, moved by no more than the offset: a start byte, the trailer before it, or its own trailer
// (a frame damaged too lost one of them). A chain shifted against the real frames rarely explains them.
bool PhaseChooser::damagedFramesBefore(std::size_t k, int offset) const {
    const auto trailer = static_cast<std::uint8_t>(length_ - 1);
    for (std::size_t j = 1; j < k; ++j) {
        bool found = false;
        for (int e = std::min(0, offset); e <= std::max(0, offset) && !found; ++e) {
            const std::size_t at = moved(rx_.head() + j * length_, e);
            found = rx_[at] == frame::kStartByte || rx_[at - 1] == trailer || rx_[at + length_ - 1] == trailer;
        }
        if (!found) {
            return false;
        }
    }
    return true;
}

// A frame of the locked length at pos that a block end or the frame after it confirms, or, when that frame is
// damaged too, its start byte and a frame of the locked length where it would have ended, up to three bytes off.
FrameVerdict PhaseChooser::confirmedFrameAt(std::size_t pos) const {
    const FrameVerdict v = rx_.frameAt(pos, length_);
    if (v != FrameVerdict::Pass) {
        return v;
    }
    if (blocksAreFrames_ && rx_.straddlesWholeBlock(pos, length_)) {
        return FrameVerdict::Fail;
    }
    if (rx_.closesFrame(pos, length_, silence_)) {
        return FrameVerdict::Pass;
    }
    const std::size_t next = pos + length_;
    const FrameVerdict following = rx_.frameAt(next, length_);
    if (following != FrameVerdict::Fail || rx_[next] != frame::kStartByte) {
        return following;
    }
    for (int offset : kNearOffsets) {
        const FrameVerdict after = rx_.frameAt(moved(next + length_, offset), length_);
        if (after != FrameVerdict::Fail) {
            return after;
        }
    }
    return FrameVerdict::Fail;
}

} // namespace tl
