#pragma once
// Reassembles channel frames from the byte blocks the serial reader delivers.

#include "BlockBuffer.h"
#include "FrameChain.h"
#include "LinkStats.h"
#include "SilenceEvidence.h"
#include "TextGatherer.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tl {

/// Printable lines found between frames (text lines on); their bytes are counted among the dropped ones too.
struct TextStats {
    std::uint64_t lines = 0;
    std::uint64_t bytes = 0; ///< line ends included
};

/// Receives each accepted frame; the bytes are valid only during the call.
class FrameSink {
public:
    virtual ~FrameSink() = default;
    virtual void onFrame(const std::uint8_t* frame, std::uint16_t length) = 0;
    /// A printable line found between frames (text lines on only), without its line end.
    virtual void onTextLine(std::string_view line) { (void)line; }
};

/// Pure state machine: no I/O, no allocation. Accepts a block that is exactly one frame (as a
/// silence-framed sender produces), several frames in one block, frames split over blocks and
/// continuous streams, and resynchronises after garbage.
class FrameDecoder : private TextGatherer::Sink {
public:
    FrameDecoder() = default;

    /// Feeds one received block of any length; accepted frames reach the sink in stream order.
    /// The sink must not feed or reset this decoder from inside onFrame.
    void feed(const std::uint8_t* data, std::size_t length, FrameSink& sink);

    /// Forgets buffered bytes (counted as dropped) and the lock (port closed or reopened); counters stay.
    void reset();

    /// With text lines on, printable lines between frames go to FrameSink::onTextLine and never break the lock:
    /// a frame, a text line and the next frame chain as two frames in a row do.
    void setTextLines(bool on) { textLines_ = on; }

    const LinkStats& stats() const { return stats_; }
    const TextStats& textStats() const { return textStats_; }
    void resetStats() {
        stats_ = {};
        textStats_ = {};
    }
    bool locked() const { return lockedLength_ != 0; }

private:
    using Verdict = FrameVerdict;

    void process(FrameSink& sink);
    bool stepHunting(FrameSink& sink);
    bool stepLocked(FrameSink& sink);
    bool deliverChained(std::size_t pair, FrameSink& sink);
    void bufferBlockFrom(std::size_t q);
    bool recover(FrameSink& sink);
    Verdict takeNearPhase(FrameSink& sink);
    Verdict takeBurstEnd(FrameSink& sink);
    std::size_t frameBeforeLines(std::size_t pos) const;
    bool burstAtHead() const;
    Verdict ownFrameAt(std::size_t pos, std::size_t length) const;
    bool lacksInnerPair(std::size_t pos) const;
    Verdict chainRightAfterStart(std::size_t pos) const;
    std::size_t sharedInnerPair(std::size_t pos, std::size_t length) const;
    Verdict alignedChainNear(std::size_t pos, std::size_t length, std::size_t& at) const;
    bool constantChannelAt(std::size_t pos, std::size_t length) const;
    bool firstUnlikeLater(std::size_t pos, std::size_t length) const;
    Verdict takeWholeBlockFrom(std::size_t from, std::size_t to, FrameSink& sink);

    FrameChain chains() const { return {rx_, silence_, textLines_}; }
    void deliver(std::size_t pos, std::size_t length, FrameSink& sink);
    void drop(std::size_t count);
    Verdict takeTextBeforeFrame();
    bool lineBeforeFrameUnknown() const;
    bool lineEndsFrame(std::size_t pos) const;
    bool takeTextLinesBefore(std::size_t frameStart);
    void takeTextLines(std::size_t end);
    void onGatheredLine(std::string_view line) override;

    LinkStats stats_;
    std::size_t lockedLength_ = 0; ///< frame length of the locked stream; 0 while hunting
    std::uint32_t lockRun_ = 0;  ///< frames accepted since hunting last began, up to the count that establishes a lock
    std::size_t innerPair_ = 0;  ///< offset of a trailer-start pair inside the recent frames (text lines on); 0 none
    bool pairLookedFor_ = false; ///< innerPair_ looked for in the block being fed
    SilenceEvidence silence_;
    BlockBuffer rx_;
    bool textLines_ = false;
    TextStats textStats_;
    TextGatherer gatherer_;
    FrameSink* sink_ = nullptr;           ///< the sink of the feed() in progress, for the lines found while dropping
    const std::uint8_t* block_ = nullptr; ///< the block being fed while only its lead is buffered, else null
    std::size_t blockLength_ = 0;
    std::size_t blockAt_ = 0; ///< buffer position of the block's first byte
};

} // namespace tl
