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
    void feed(const std::uint8_t* data, std::size_t length, FrameSink& sink);

    /// Forgets buffered bytes and the lock (port closed or reopened); counters stay.
    void reset();

    const LinkStats& stats() const { return stats_; }
    void resetStats() { stats_ = {}; }
    bool locked() const { return lockedLength_ != 0; }

private:
    // implementation state is the decoder's own; see FrameDecoder.cpp
    LinkStats stats_;
    std::size_t lockedLength_ = 0;
};

} // namespace tl
