#include "BlockBuffer.h"

#include "FrameFormat.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace tl {

namespace {
constexpr int kMaxPiecesPerFrame = 3; ///< blocks a frame may arrive in for its block end to count as evidence
constexpr std::size_t kLengthStep = 4;
} // namespace

std::size_t BlockBuffer::append(const std::uint8_t* data, std::size_t length, bool blockStart) {
    const std::size_t kept = tail_ - head_;
    if (head_ != 0) {
        std::memmove(buf_, buf_ + head_, kept);
        std::memmove(blockStart_, blockStart_ + head_, kept);
        head_ = 0;
        tail_ = kept;
    }
    assert(kept < kCapacity / 2); // pending evidence is bounded, so every piece finds room
    const std::size_t n = std::min(length, kCapacity - tail_);
    std::memcpy(buf_ + tail_, data, n);
    std::memset(blockStart_ + tail_, 0, n);
    if (blockStart && n != 0) {
        blockStart_[tail_] = 1;
    }
    tail_ += n;
    tailIsBlockEnd_ = n == length;
    return n;
}

FrameVerdict BlockBuffer::deviceFrameAt(std::size_t pos) const {
    FrameVerdict verdict = FrameVerdict::Fail;
    for (std::size_t length = frame::kMinFrame; length <= frame::kMaxDeviceFrame; length += kLengthStep) {
        const FrameVerdict v = frameAt(pos, length);
        if (v == FrameVerdict::Pass) {
            return v;
        }
        if (v == FrameVerdict::Wait) {
            verdict = v;
        }
    }
    return verdict;
}

FrameVerdict BlockBuffer::wholeBlockAt(std::size_t pos, std::size_t& length) const {
    const std::size_t limit = std::min(pos + frame::kMaxBlockFrame, tail_);
    std::size_t end = nextBlockStart(pos + 1, limit);
    if (end == limit) {
        if (limit == tail_) {
            if (!tailIsBlockEnd_) {
                return tail_ - pos >= frame::kMaxBlockFrame ? FrameVerdict::Fail : FrameVerdict::Wait;
            }
        } else if (blockStart_[limit] == 0) {
            return FrameVerdict::Fail; // longer than any frame
        }
    }
    length = end - pos;
    return frame::isFrame(buf_ + pos, length) ? FrameVerdict::Pass : FrameVerdict::Fail;
}

// A continuous stream cut into short blocks, or a sender that trickles its bytes, puts block ends anywhere: only
// while block ends mean silence does the block end after a frame in pieces confirm it.
bool BlockBuffer::closesFrame(std::size_t pos, std::size_t length, bool silence) const {
    if (boundaryAt(pos + length) != FrameVerdict::Pass) {
        return false;
    }
    const std::size_t end = pos + length;
    std::size_t from = nextBlockStart(pos + 1, end);
    for (int inside = 1; from != end; ++inside) {
        if (!silence || inside == kMaxPiecesPerFrame) {
            return false;
        }
        from = nextBlockStart(from + 1, end);
    }
    return true;
}

bool BlockBuffer::straddlesWholeBlock(std::size_t pos, std::size_t length) const {
    const std::size_t end = std::min(pos + length, tail_);
    for (std::size_t b = nextBlockStart(pos + 1, end); b != end; b = nextBlockStart(b + 1, end)) {
        std::size_t blockLength = 0;
        if (wholeBlockAt(b, blockLength) == FrameVerdict::Pass) {
            return true;
        }
    }
    return false;
}

} // namespace tl
