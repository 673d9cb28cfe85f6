#pragma once
// Received bytes not yet consumed, with the block boundaries between them, and the frame evidence they carry.

#include "FrameFormat.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace tl {

/// Answer of a test on buffered bytes: fails, needs bytes not received yet, or passes.
enum class FrameVerdict : std::uint8_t { Fail, Wait, Pass };

/// Fixed-size buffer (no allocation) of the bytes between head() and tail(); positions are buffer indices and
/// stay valid until the next append(). The small queries are inline: the decoder asks them for every frame.
class BlockBuffer {
public:
    /// Room for unconsumed bytes plus the next piece of a block; pending evidence never spans 512 bytes.
    static constexpr std::size_t kCapacity = 4096;

    /// Moves the unconsumed bytes to the front and appends as much of the rest of a block as fits (all when
    /// length is at most kCapacity / 2); returns the count taken. blockStart marks the first byte as following
    /// a silence.
    std::size_t append(const std::uint8_t* data, std::size_t length, bool blockStart);
    void clear() {
        head_ = tail_ = 0;
        tailIsBlockEnd_ = true;
    }
    void consume(std::size_t count) { head_ += count; }

    std::size_t head() const { return head_; }
    std::size_t tail() const { return tail_; }
    std::size_t pending() const { return tail_ - head_; }
    bool empty() const { return head_ == tail_; }
    const std::uint8_t* bytes() const { return buf_; }
    std::uint8_t operator[](std::size_t pos) const { return buf_[pos]; }
    bool isBlockStart(std::size_t pos) const { return blockStart_[pos] != 0; }
    bool tailIsBlockEnd() const { return tailIsBlockEnd_; }

    /// The first block start in [from, to), or to when there is none.
    std::size_t nextBlockStart(std::size_t from, std::size_t to) const {
        if (from >= to) {
            return to;
        }
        const void* hit = std::memchr(blockStart_ + from, 1, to - from);
        return hit == nullptr ? to : static_cast<std::size_t>(static_cast<const std::uint8_t*>(hit) - blockStart_);
    }
    /// A block ends right before pos (Wait: pos is past the received bytes, or the block goes on).
    FrameVerdict boundaryAt(std::size_t pos) const {
        if (pos < tail_) {
            return blockStart_[pos] != 0 ? FrameVerdict::Pass : FrameVerdict::Fail;
        }
        return pos == tail_ && tailIsBlockEnd_ ? FrameVerdict::Pass : FrameVerdict::Wait;
    }
    /// Start byte at pos and the trailer of the given length where that frame ends.
    FrameVerdict frameAt(std::size_t pos, std::size_t length) const {
        if (pos >= tail_) {
            return FrameVerdict::Wait;
        }
        if (buf_[pos] != frame::kStartByte) {
            return FrameVerdict::Fail;
        }
        if (pos + length > tail_) {
            return FrameVerdict::Wait;
        }
        return buf_[pos + length - 1] == length - 1 ? FrameVerdict::Pass : FrameVerdict::Fail;
    }
    /// A frame of any device length at pos.
    FrameVerdict deviceFrameAt(std::size_t pos) const;
    /// The block beginning at pos (a block start) taken as one candidate frame, as the one-block-one-frame
    /// rule does; its length goes to length.
    FrameVerdict wholeBlockAt(std::size_t pos, std::size_t& length) const;
    /// A block ends right after the frame at pos; when the frame came in pieces that counts only under silence
    /// framing, and for at most three pieces.
    bool closesFrame(std::size_t pos, std::size_t length, bool silence) const;
    /// A block that is exactly one frame begins inside the frame [pos, pos + length).
    bool straddlesWholeBlock(std::size_t pos, std::size_t length) const;

private:
    std::size_t head_ = 0;       ///< first unconsumed byte in buf_
    std::size_t tail_ = 0;       ///< one past the last received byte in buf_
    bool tailIsBlockEnd_ = true; ///< false while the rest of a large block is still to be appended
    std::uint8_t buf_[kCapacity];
    std::uint8_t blockStart_[kCapacity]; ///< 1 where a fed block began (a silence preceded the byte)
};

} // namespace tl
