#pragma once
// Reassembles channel frames from the byte blocks the serial reader delivers.

#include "LinkStats.h"

#include <cstddef>
#include <cstdint>

namespace tl {

/// Receives each accepted frame; the bytes are valid only during the call.
class FrameSink {
public:
    virtual ~FrameSink() = default;
    virtual void onFrame(const std::uint8_t* frame, std::uint16_t length) = 0;
};

/// Pure state machine: no I/O, no allocation. Accepts a block that is exactly one frame (as a
/// silence-framed sender produces), several frames in one block, frames split over blocks and
/// continuous streams, and resynchronises after garbage.
class FrameDecoder {
public:
    FrameDecoder();

    /// Feeds one received block of any length; accepted frames reach the sink in stream order.
    /// The sink must not feed or reset this decoder from inside onFrame.
    void feed(const std::uint8_t* data, std::size_t length, FrameSink& sink);

    /// Forgets buffered bytes (counted as dropped) and the lock (port closed or reopened); counters stay.
    void reset();

    const LinkStats& stats() const { return stats_; }
    void resetStats() { stats_ = {}; }
    bool locked() const { return lockedLength_ != 0; }

private:
    enum class Verdict : std::uint8_t { Fail, Wait, Pass };

    /// Room for unconsumed bytes plus the next piece of a block; pending evidence never spans 512 bytes.
    static constexpr std::size_t kCapacity = 4096;

    void process(FrameSink& sink);
    bool stepHunting(FrameSink& sink);
    bool stepLocked(FrameSink& sink);
    bool recover(FrameSink& sink);
    Verdict takeWholeBlockFrom(std::size_t from, std::size_t to, FrameSink& sink);

    Verdict boundaryAt(std::size_t pos) const;
    Verdict frameAt(std::size_t pos, std::size_t length) const;
    bool blockEndsMeanSilence() const;
    bool closesFrame(std::size_t pos, std::size_t length) const;
    Verdict deviceFrameAt(std::size_t pos) const;
    Verdict wholeBlockAt(std::size_t pos, std::size_t& length) const;
    Verdict chainAt(std::size_t pos, std::size_t length, bool blockStart, std::size_t& frames) const;
    void deliver(std::size_t pos, std::size_t length, FrameSink& sink);
    void drop(std::size_t count);

    LinkStats stats_;
    std::size_t lockedLength_ = 0;    ///< frame length of the locked stream; 0 while hunting
    std::size_t head_ = 0;            ///< first unconsumed byte in buf_
    std::size_t tail_ = 0;            ///< one past the last received byte in buf_
    bool tailIsBlockEnd_ = true;      ///< false while the rest of a large block is still to be appended
    std::uint32_t wholeBlockRun_ = 0; ///< consecutive accepted frames that were each exactly one block
    std::size_t meanBlock_;           ///< moving mean of fed block lengths, 4 fraction bits
    std::uint8_t buf_[kCapacity];
    std::uint8_t blockStart_[kCapacity]; ///< 1 where a fed block began (a silence preceded the byte)
};

} // namespace tl
