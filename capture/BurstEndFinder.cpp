#include "BurstEndFinder.h"

#include "FrameFormat.h"

#include <algorithm>
#include <cstring>

namespace tl {

namespace {
constexpr std::size_t kChainFrames = 3; ///< frames of the locked length that make a candidate
constexpr int kNearestSharedBytes = 2;  ///< shared bytes before a candidate that decide whether garbage precedes it
} // namespace

BurstEndFinder::BurstEndFinder(const BlockBuffer& rx, std::size_t length, bool blocksAreFrames, std::size_t innerPair)
    : rx_(rx), length_(length), blocksAreFrames_(blocksAreFrames), innerPair_(innerPair < length ? innerPair : 0) {}

FrameVerdict BurstEndFinder::find(std::size_t& pos, std::size_t before) const {
    const std::uint8_t* bytes = rx_.bytes();
    const std::size_t tail = rx_.tail();
    std::size_t limit = std::min(before, rx_.head() + kMaxBurst + length_);
    for (std::size_t p = rx_.head() + 1; p < std::min(tail, limit); ++p) {
        const void* start = std::memchr(bytes + p, frame::kStartByte, std::min(tail, limit) - p);
        if (start == nullptr) {
            break;
        }
        p = static_cast<std::size_t>(static_cast<const std::uint8_t*>(start) - bytes);
        const FrameVerdict v = chainAt(p);
        if (v == FrameVerdict::Wait) {
            return v;
        }
        if (v == FrameVerdict::Pass && garbageBefore(p) && firstFrameLikeLater(p, 2)) {
            pos = unshifted(p);
            return v;
        }
        if (v == FrameVerdict::Fail && pairBetweenBursts(p)) {
            pos = unshifted(p);
            return FrameVerdict::Pass;
        }
        // Garbage seldom holds a frame of the locked length: after one that the stream's own bytes precede, the
        // real frames (or the chain shifted against them) go on within a frame, and a start that looks fresh
        // further on follows other damage. Not when no start follows it: a shifted frame ending on garbage. One that
        // garbage precedes may be a lone frame between two bursts.
        if (rx_.frameAt(p, length_) == FrameVerdict::Pass && rx_[p - 1] == length_ - 1 &&
            (p + length_ >= tail || rx_[p + length_] == frame::kStartByte)) {
            limit = std::min(limit, p + length_);
        }
    }
    // A sender framing by silence may say nothing more for a while: the other rules decide now.
    if (limit == before) {
        return FrameVerdict::Fail;
    }
    return tail < limit && !blocksAreFrames_ ? FrameVerdict::Wait : FrameVerdict::Fail;
}

FrameVerdict BurstEndFinder::chainAt(std::size_t pos) const {
    for (std::size_t k = 0; k < kChainFrames; ++k) {
        const FrameVerdict v = rx_.frameAt(pos + k * length_, length_);
        if (v != FrameVerdict::Pass) {
            return v;
        }
    }
    return FrameVerdict::Pass;
}

// A lost byte right before the shifted chain's start inside a damaged frame makes that start look fresh: the
// frames that chain where the pair puts the real ones, inside the candidate's first frame, are the real frames.
std::size_t BurstEndFinder::unshifted(std::size_t pos) const {
    if (innerPair_ == 0) {
        return pos;
    }
    const std::size_t real = pos + length_ - innerPair_;
    return rx_.frameAt(real, length_) == FrameVerdict::Pass &&
                   rx_.frameAt(real + length_, length_) == FrameVerdict::Pass
               ? real
               : pos;
}

// Two frames that garbage precedes and follows (bursts close together): two chained frames right after a byte that
// is no trailer are seldom anything else, if the first is like the second (else garbage joined a shifted pair).
bool BurstEndFinder::pairBetweenBursts(std::size_t pos) const {
    return rx_[pos - 1] != length_ - 1 && rx_.frameAt(pos, length_) == FrameVerdict::Pass &&
           rx_.frameAt(pos + length_, length_) == FrameVerdict::Pass && firstFrameLikeLater(pos, 1);
}

// Bytes that the two frames after pos share at the same distance before them (always the trailer right before,
// then a constant channel's bytes) are, before pos itself, the stream's own bytes unless garbage ended there.
// Only the nearest shared bytes count: damage further back (a flipped start byte) says nothing about pos.
bool BurstEndFinder::garbageBefore(std::size_t pos) const {
    int shared = 0;
    std::size_t j = 1;
    for (; j <= pos - rx_.head() && j < length_ && shared < kNearestSharedBytes; ++j) {
        const std::uint8_t later = rx_[pos + length_ - j];
        if (later != rx_[pos + 2 * length_ - j] || later != rx_[pos + 3 * length_ - j]) {
            continue; // three frames share a byte by chance once in 65,536
        }
        if (rx_[pos - j] != later) {
            return true;
        }
        ++shared;
    }
    // The head reached with the trailer alone matching: a burst that ended on a byte equal to it (one in 256).
    return shared == 1 && j > pos - rx_.head() && j < length_;
}

// A chain that garbage joined (a stray start byte whose frame ends on a shifted frame's trailer) has a first
// frame unlike its `later` (1 or 2) next ones: those show the markers of the real frames inside them, the first shows
// garbage where the trailer before the real start should be.
bool BurstEndFinder::firstFrameLikeLater(std::size_t pos, int later) const {
    const auto trailer = static_cast<std::uint8_t>(length_ - 1);
    for (std::size_t i = 1; i + 1 < length_; ++i) {
        bool marked = true;
        for (int k = 1; k <= later && marked; ++k) {
            const std::size_t at = pos + static_cast<std::size_t>(k) * length_ + i;
            marked = rx_[at - 1] == trailer && rx_[at] == frame::kStartByte;
        }
        if (marked && rx_[pos + i - 1] != trailer) {
            return false;
        }
    }
    return true;
}

} // namespace tl
