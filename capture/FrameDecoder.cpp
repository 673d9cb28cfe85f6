#include "FrameDecoder.h"

#include "FrameFormat.h"

#include <algorithm>
#include <cassert>
#include <cstring>

// Evidence model. A frame carries only two marker bytes (start 0x24 and trailer), so on random bytes a
// candidate passes with probability 2^-16. Block boundaries carry the rest: a silence-framed sender ends every
// frame with a block end. While hunting, the decoder locks only on
//  - a block that is exactly one frame (the one-block-one-frame rule, any N up to 63);
//  - frames of one device length from a block start to a later block end;
//  - three chained frames of one device length anywhere (2^-48 per position and length).
// Locked on length L, a frame is taken when the next frame's start and trailer fit as well, or when a block
// ends right after it. A frame cut into pieces counts that block end only while block ends mean silence (long
// blocks on average, or whole-block frames seen). A mismatch takes the best verified length change, else the
// fitting frame itself, else a block that is exactly one frame (a device reset), else hunting starts again.

namespace tl {

namespace {

constexpr std::size_t kChainFrames = 3;            ///< chained frames that lock without block-boundary evidence
constexpr std::uint32_t kWholeBlockRunToTrust = 2; ///< whole-block frames in a row that prove silence framing
constexpr std::size_t kLengthStep = 4;
constexpr int kMaxPiecesPerFrame = 3;    ///< blocks a frame may arrive in for its block end to count as evidence
constexpr unsigned kMeanShift = 4;       ///< fixed-point fraction bits of the mean block length
constexpr unsigned kMeanWeightShift = 3; ///< each block moves the mean by 1/8 of its difference
constexpr std::size_t kMeanBlockForSilence = frame::kMaxDeviceFrame << kMeanShift;

} // namespace

FrameDecoder::FrameDecoder() : meanBlock_(frame::kMaxBlock << kMeanShift) {}

void FrameDecoder::feed(const std::uint8_t* data, std::size_t length, FrameSink& sink) {
    ++stats_.blocks;
    if (length == 0) {
        return;
    }
    const std::size_t sample = std::min(length, frame::kMaxBlock) << kMeanShift;
    meanBlock_ = meanBlock_ - (meanBlock_ >> kMeanWeightShift) + (sample >> kMeanWeightShift);
    if (head_ == tail_ && length == lockedLength_ && data[0] == frame::kStartByte && data[length - 1] == length - 1) {
        // The locked stream framed by silence: the block is the next frame, taken where it lies.
        head_ = tail_ = 0;
        tailIsBlockEnd_ = true;
        wholeBlockRun_ = std::min(wholeBlockRun_ + 1, kWholeBlockRunToTrust);
        ++stats_.framesAccepted;
        sink.onFrame(data, static_cast<std::uint16_t>(length));
        return;
    }
    bool firstPiece = true;
    do {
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
        if (firstPiece && n != 0) {
            blockStart_[tail_] = 1;
        }
        tail_ += n;
        data += n;
        length -= n;
        tailIsBlockEnd_ = length == 0;
        firstPiece = false;
        process(sink);
    } while (length != 0);
}

void FrameDecoder::reset() {
    drop(tail_ - head_);
    head_ = tail_ = 0;
    tailIsBlockEnd_ = true;
    lockedLength_ = 0;
    wholeBlockRun_ = 0;
}

void FrameDecoder::process(FrameSink& sink) {
    while (lockedLength_ != 0 ? stepLocked(sink) : stepHunting(sink)) {
    }
}

// Hunting: returns false when the bytes at hand cannot decide yet.
bool FrameDecoder::stepHunting(FrameSink& sink) {
    const void* start = std::memchr(buf_ + head_, frame::kStartByte, tail_ - head_);
    if (start == nullptr) {
        drop(tail_ - head_);
        return false;
    }
    drop(static_cast<std::size_t>(static_cast<const std::uint8_t*>(start) - (buf_ + head_)));
    const std::size_t p = head_;
    const bool blockStart = blockStart_[p] != 0;
    bool wait = false;
    if (blockStart) {
        std::size_t length = 0;
        const Verdict v = wholeBlockAt(p, length);
        if (v == Verdict::Pass) {
            deliver(p, length, sink);
            lockedLength_ = length;
            return true;
        }
        wait = v == Verdict::Wait;
    }
    std::size_t best = 0;
    std::size_t bestFrames = 0;
    bool started = false; // a chain still waiting has a whole frame already
    for (std::size_t length = frame::kMinFrame; length <= frame::kMaxDeviceFrame; length += kLengthStep) {
        std::size_t frames = 0;
        const Verdict v = chainAt(p, length, blockStart, frames);
        if (v == Verdict::Pass && frames > bestFrames) {
            best = length;
            bestFrames = frames;
        }
        wait = wait || v == Verdict::Wait;
        started = started || (v == Verdict::Wait && frames != 0);
    }
    if (best != 0) {
        deliver(p, best, sink);
        lockedLength_ = best;
        return true;
    }
    if (wait) {
        // No candidate has a whole frame yet, and a later block, after silence, is exactly one frame: a sender
        // framing by silence restarted there.
        return !started && blockEndsMeanSilence() && takeWholeBlockFrom(p + 1, tail_, sink) == Verdict::Pass;
    }
    drop(1);
    return true;
}

// Locked: returns false when the bytes at hand cannot decide yet.
bool FrameDecoder::stepLocked(FrameSink& sink) {
    const std::size_t length = lockedLength_;
    const auto trailer = static_cast<std::uint8_t>(length - 1);
    // Hot path: a frame followed by a frame of the same length whose start and trailer fit too (values can
    // imitate the markers of one frame, rarely of two).
    while (tail_ - head_ > length) {
        const std::size_t q = head_;
        const std::size_t next = q + length;
        if (buf_[q] != frame::kStartByte || buf_[next - 1] != trailer) {
            break;
        }
        if (buf_[next] != frame::kStartByte || next + length > tail_ || buf_[next + length - 1] != trailer) {
            break;
        }
        deliver(q, length, sink);
    }
    const std::size_t q = head_;
    const std::size_t avail = tail_ - q;
    if (avail == 0) {
        return false;
    }
    if (buf_[q] == frame::kStartByte) {
        if (avail < length) {
            // A silence-framed sender that shrank its frames: take its whole-block frame now.
            return wholeBlockRun_ >= kWholeBlockRunToTrust && takeWholeBlockFrom(q, tail_, sink) == Verdict::Pass;
        }
        if (buf_[q + length - 1] == trailer) {
            if (closesFrame(q, length)) {
                deliver(q, length, sink);
                return true;
            }
            if (avail == length || (buf_[q + length] == frame::kStartByte && q + 2 * length > tail_)) {
                return false; // the bytes after it decide
            }
        }
    }
    return recover(sink);
}

// The locked length does not fit at head_ or is not followed by a frame start: take the strongest verified
// length change, else the locked frame itself, else a whole block after a device reset, else resynchronise.
// Returns false when the bytes at hand cannot decide yet.
bool FrameDecoder::recover(FrameSink& sink) {
    enum Evidence { kNone, kBlockEnd, kFollowingFrame, kChainOfTwo, kChainOfThree };
    const std::size_t q = head_;
    const std::size_t locked = lockedLength_;
    bool wait = false;
    if (buf_[q] == frame::kStartByte) {
        if (blockStart_[q] != 0) {
            std::size_t length = 0;
            const Verdict v = wholeBlockAt(q, length);
            if (v == Verdict::Pass) {
                deliver(q, length, sink);
                lockedLength_ = length;
                return true;
            }
            wait = v == Verdict::Wait;
        }
        // Only the byte after a fitting frame disagreed: overriding it takes a chain of three of the new length.
        const bool lockedFits = frameAt(q, locked) == Verdict::Pass;
        int best = lockedFits ? kChainOfTwo : kNone;
        std::size_t bestLength = 0;
        bool started = false; // some candidate has a whole frame already
        for (std::size_t length = frame::kMinFrame; length <= frame::kMaxDeviceFrame; length += kLengthStep) {
            std::size_t frames = 0;
            const Verdict v = length == locked ? Verdict::Fail : chainAt(q, length, false, frames);
            // A frame that ends where the received bytes end, at a block end, waits for no more evidence.
            const bool endsReceived = frames != 0 && q + length == tail_ && closesFrame(q, length);
            wait = wait || (v == Verdict::Wait && !endsReceived);
            if (frames == 0) {
                continue;
            }
            const Verdict following = deviceFrameAt(q + length);
            wait = wait || (following == Verdict::Wait && !endsReceived);
            started = true;
            const int evidence = frames >= kChainFrames       ? kChainOfThree
                                 : frames == 2                ? kChainOfTwo
                                 : following == Verdict::Pass ? kFollowingFrame
                                 : closesFrame(q, length)     ? kBlockEnd
                                                              : kNone;
            if (evidence > best) {
                best = evidence;
                bestLength = length;
            }
        }
        if (wait) {
            // As while hunting: no candidate has a whole frame yet, and a later block is exactly one frame.
            return !started && !lockedFits && blockEndsMeanSilence() &&
                   takeWholeBlockFrom(q + 1, tail_, sink) == Verdict::Pass;
        }
        if (bestLength != 0 || lockedFits) {
            const std::size_t length = bestLength != 0 ? bestLength : locked;
            deliver(q, length, sink); // a fitting frame that garbage or a reset follows keeps the lock
            lockedLength_ = length;
            return true;
        }
    }
    const Verdict v = takeWholeBlockFrom(q + 1, std::min(q + locked, tail_), sink);
    if (v == Verdict::Pass) {
        return true;
    }
    if (v == Verdict::Wait) {
        return false;
    }
    ++stats_.resyncs;
    lockedLength_ = 0;
    wholeBlockRun_ = 0;
    return true;
}

// The first block beginning in [from, to) that is exactly one frame: drops the bytes before it, accepts it
// and locks on its length.
FrameDecoder::Verdict FrameDecoder::takeWholeBlockFrom(std::size_t from, std::size_t to, FrameSink& sink) {
    while (from < to) {
        const void* hit = std::memchr(blockStart_ + from, 1, to - from);
        if (hit == nullptr) {
            return Verdict::Fail;
        }
        const auto b = static_cast<std::size_t>(static_cast<const std::uint8_t*>(hit) - blockStart_);
        std::size_t length = 0;
        const Verdict v = wholeBlockAt(b, length);
        if (v == Verdict::Pass) {
            drop(b - head_);
            deliver(b, length, sink);
            lockedLength_ = length;
            return v;
        }
        if (v == Verdict::Wait) {
            return v; // that block reaches the tail: no later block to look at
        }
        from = b + 1;
    }
    return Verdict::Fail;
}

FrameDecoder::Verdict FrameDecoder::boundaryAt(std::size_t pos) const {
    if (pos < tail_) {
        return blockStart_[pos] != 0 ? Verdict::Pass : Verdict::Fail;
    }
    return pos == tail_ && tailIsBlockEnd_ ? Verdict::Pass : Verdict::Wait;
}

FrameDecoder::Verdict FrameDecoder::frameAt(std::size_t pos, std::size_t length) const {
    if (pos >= tail_) {
        return Verdict::Wait;
    }
    if (buf_[pos] != frame::kStartByte) {
        return Verdict::Fail;
    }
    if (pos + length > tail_) {
        return Verdict::Wait;
    }
    return buf_[pos + length - 1] == length - 1 ? Verdict::Pass : Verdict::Fail;
}

// A block ends right after the frame at pos. When the frame came in pieces (at most three), that block end
// counts only while block ends mean silence: a continuous stream cut into short blocks, or a sender that
// trickles its bytes, puts block ends anywhere.
bool FrameDecoder::closesFrame(std::size_t pos, std::size_t length) const {
    if (boundaryAt(pos + length) != Verdict::Pass) {
        return false;
    }
    const bool silence = blockEndsMeanSilence();
    int inside = 0;
    for (std::size_t from = pos + 1; from < pos + length; ++inside) {
        const void* hit = std::memchr(blockStart_ + from, 1, pos + length - from);
        if (hit == nullptr) {
            break;
        }
        if (!silence || inside == kMaxPiecesPerFrame - 1) {
            return false;
        }
        from = static_cast<std::size_t>(static_cast<const std::uint8_t*>(hit) - blockStart_) + 1;
    }
    return true;
}

// Long blocks on average, or whole-block frames seen: cuts seldom fall inside a frame by chance.
bool FrameDecoder::blockEndsMeanSilence() const {
    return meanBlock_ >= kMeanBlockForSilence || wholeBlockRun_ != 0;
}

// A frame of any device length at pos.
FrameDecoder::Verdict FrameDecoder::deviceFrameAt(std::size_t pos) const {
    Verdict verdict = Verdict::Fail;
    for (std::size_t length = frame::kMinFrame; length <= frame::kMaxDeviceFrame; length += kLengthStep) {
        const Verdict v = frameAt(pos, length);
        if (v == Verdict::Pass) {
            return v;
        }
        if (v == Verdict::Wait) {
            verdict = v;
        }
    }
    return verdict;
}

// The block beginning at pos (a block start) taken as one candidate frame, as the one-block-one-frame rule does.
FrameDecoder::Verdict FrameDecoder::wholeBlockAt(std::size_t pos, std::size_t& length) const {
    const std::size_t limit = std::min(pos + frame::kMaxBlockFrame, tail_);
    std::size_t end = 0;
    const void* hit = limit > pos + 1 ? std::memchr(blockStart_ + pos + 1, 1, limit - pos - 1) : nullptr;
    if (hit != nullptr) {
        end = static_cast<std::size_t>(static_cast<const std::uint8_t*>(hit) - blockStart_);
    } else if (limit == tail_) {
        if (!tailIsBlockEnd_) {
            return tail_ - pos >= frame::kMaxBlockFrame ? Verdict::Fail : Verdict::Wait;
        }
        end = tail_;
    } else if (blockStart_[limit] != 0) {
        end = limit;
    } else {
        return Verdict::Fail; // longer than any frame
    }
    length = end - pos;
    return frame::isFrame(buf_ + pos, length) ? Verdict::Pass : Verdict::Fail;
}

// Frames of one length chained from pos, counted into frames: they lock when there are kChainFrames of them or,
// from a block start, fewer that end at a block end.
FrameDecoder::Verdict FrameDecoder::chainAt(std::size_t pos, std::size_t length, bool blockStart,
                                            std::size_t& frames) const {
    for (frames = 0; frames < kChainFrames; ++frames) {
        const std::size_t at = pos + frames * length;
        const Verdict v = frameAt(at, length);
        if (v != Verdict::Pass) {
            return v;
        }
        if (blockStart && closesFrame(at, length)) {
            ++frames;
            return Verdict::Pass;
        }
    }
    return Verdict::Pass;
}

void FrameDecoder::deliver(std::size_t pos, std::size_t length, FrameSink& sink) {
    const std::size_t end = pos + length;
    const bool wholeBlock = blockStart_[pos] != 0 && boundaryAt(end) == Verdict::Pass &&
                            std::memchr(blockStart_ + pos + 1, 1, length - 1) == nullptr;
    wholeBlockRun_ = wholeBlock ? std::min(wholeBlockRun_ + 1, kWholeBlockRunToTrust) : 0;
    head_ = end;
    ++stats_.framesAccepted;
    sink.onFrame(buf_ + pos, static_cast<std::uint16_t>(length));
}

void FrameDecoder::drop(std::size_t count) {
    head_ += count;
    stats_.bytesDropped += count;
}

} // namespace tl
