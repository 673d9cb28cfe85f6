#include "SilenceEvidence.h"

namespace tl {

namespace {
constexpr std::uint32_t kStraddlesToAbandon = 2; ///< straddled whole-frame blocks that end a lock without trust
} // namespace

bool SilenceEvidence::wholeBlockInsideLockedFrame() {
    straddleRun_ = wholeBlockRun_ != 0 || blocksAreFrames() ? straddleRun_ + 1 : 0;
    return blocksAreFrames() || straddleRun_ >= kStraddlesToAbandon;
}

void SilenceEvidence::reset() {
    wholeBlockRun_ = 0;
    silenceScore_ = 0;
    straddleRun_ = 0;
}

} // namespace tl
