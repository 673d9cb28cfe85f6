#pragma once
// Where a locked stream resumes after a burst of bytes that are no frame (garbage, a glitch, text cut short).

#include "BlockBuffer.h"

#include <cstddef>
#include <cstdint>

namespace tl {

/// Finds the first chain of the locked length that garbage precedes. Reads the buffer only.
/// A constant channel can form a second chain shifted against the real frames; after a burst both go on, so
/// the first chain start is not enough: the shifted chain's frames are preceded by bytes of the real ones (a
/// trailer, the constant channel), while the real frames resume right after the garbage.
class BurstEndFinder {
public:
    static constexpr std::size_t kMaxBurst = 256; ///< garbage looked past at most (two bursts and a frame)

    /// blocksAreFrames: the sender frames by silence, so garbage reaching the received end is not waited past.
    /// innerPair: offset of the trailer-start pair the recent frames hold inside them (0: none), where the chain
    /// shifted against them starts.
    BurstEndFinder(const BlockBuffer& rx, std::size_t length, bool blocksAreFrames, std::size_t innerPair = 0);

    /// The first chain start after the head that garbage precedes and whose first frame is like the frames after
    /// it, into pos. Wait: the bytes at hand cannot decide yet.
    FrameVerdict find(std::size_t& pos) const { return find(pos, SIZE_MAX); }
    /// As find(), looking only at chain starts before `before`: Fail when there is none.
    FrameVerdict find(std::size_t& pos, std::size_t before) const;

private:
    FrameVerdict chainAt(std::size_t pos) const;
    bool garbageBefore(std::size_t pos) const;
    bool pairBetweenBursts(std::size_t pos) const;
    bool firstFrameLikeLater(std::size_t pos, int later) const;
    std::size_t unshifted(std::size_t pos) const;

    const BlockBuffer& rx_;
    std::size_t length_;
    bool blocksAreFrames_;
    std::size_t innerPair_;
};

} // namespace tl
