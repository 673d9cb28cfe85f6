#pragma once
// What the block boundaries of a stream say about its sender: whether block ends mean silence between frames.

#include "FrameFormat.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace tl {

/// Counters of block lengths and whole-block frames; plain state, no allocation. The per-frame calls are inline:
/// the decoder makes them for every frame.
class SilenceEvidence {
public:
    /// A block of the given length (not 0) was fed.
    void onBlock(std::size_t length) {
        const std::size_t sample = std::min(length, frame::kMaxBlock) << kMeanShift;
        meanBlock_ = meanBlock_ - (meanBlock_ >> kMeanWeightShift) + (sample >> kMeanWeightShift);
    }
    /// A frame was accepted; wholeBlock says it was exactly one block.
    void onFrame(bool wholeBlock) {
        wholeBlockRun_ = wholeBlock ? std::min(wholeBlockRun_ + 1, kWholeBlockRunToTrust) : 0;
        silenceScore_ =
            wholeBlock ? std::min(silenceScore_ + 1, kSilenceScoreMax) : silenceScore_ - (silenceScore_ != 0);
    }
    /// As `count` calls of onFrame(false), at once.
    void onFramesInsideBlocks(std::uint32_t count) {
        if (count != 0) {
            wholeBlockRun_ = 0;
            silenceScore_ -= std::min(count, silenceScore_);
        }
    }
    /// The block was the next frame of the locked stream, taken where it lies (the hot path of a silence-framed
    /// sender: counters that saturate are left alone).
    void onWholeBlockFrame() {
        wholeBlockRun_ += wholeBlockRun_ < kWholeBlockRunToTrust ? 1 : 0;
        silenceScore_ += silenceScore_ < kSilenceScoreMax ? 1 : 0;
        straddleRun_ = 0;
    }
    /// A block that is exactly one frame arrived while a frame of the locked stream was open. Returns true when
    /// that block wins over the open frame: silence framing is trusted, or it happened twice in a row just after
    /// whole-block frames.
    bool wholeBlockInsideLockedFrame();
    /// Any other block arrived, or the open frame gave way.
    void clearStraddles() { straddleRun_ = 0; }
    /// Hunting begins again: the run of whole-block frames ends, the longer score stays.
    void onLockLost() { wholeBlockRun_ = 0; }
    /// Port closed or reopened: the sender may be another one.
    void reset();

    /// Long blocks on average, or whole-block frames seen lately: cuts seldom fall inside a frame by chance.
    bool blockEndsMeanSilence() const {
        return meanBlock_ >= kMeanBlockForSilence || wholeBlockRun_ != 0 || blocksAreFrames();
    }
    /// Whole-block frames seen lately, more than by chance: the sender frames by silence, so a block that is
    /// exactly a frame is one. A continuous stream read in short blocks makes one such frame now and then, two
    /// in a row seldom.
    bool blocksAreFrames() const { return silenceScore_ >= kSilenceScoreToTrust; }
    /// Enough whole-block frames that a shorter whole-block frame is taken without waiting for the locked length.
    bool framingTrusted() const { return wholeBlockRun_ >= kWholeBlockRunToTrust || blocksAreFrames(); }

private:
    static constexpr std::uint32_t kWholeBlockRunToTrust = 2; ///< whole-block frames in a row that prove framing
    static constexpr unsigned kMeanShift = 4;                 ///< fixed-point fraction bits of the mean block length
    static constexpr unsigned kMeanWeightShift = 3;           ///< each block moves the mean by 1/8 of its difference
    static constexpr std::size_t kMeanBlockForSilence = frame::kMaxDeviceFrame << kMeanShift;
    static constexpr std::uint32_t kSilenceScoreMax = 8;     ///< whole-block frames remembered as silence evidence
    static constexpr std::uint32_t kSilenceScoreToTrust = 4; ///< silence framing trusted across a lost lock

    std::uint32_t wholeBlockRun_ = 0; ///< consecutive accepted frames that were each exactly one block
    std::uint32_t silenceScore_ = 0;  ///< up one per whole-block frame, down one per other frame (saturating)
    std::uint32_t straddleRun_ = 0;   ///< consecutive whole-frame blocks that arrived while a locked frame was open
    std::size_t meanBlock_ = frame::kMaxBlock << kMeanShift; ///< moving mean of fed block lengths
};

} // namespace tl
