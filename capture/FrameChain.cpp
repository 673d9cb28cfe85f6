/*
 * Walks from frame to frame at one length, stepping over a few text lines where allowed, until
 * there is enough evidence, a contradiction or too few bytes. The count in `frames` matters beside
 * the verdict, since callers weigh a short chain by it.
 */
#include "FrameChain.h"

#include "FrameTextLines.h"

namespace tl {

// at() past its first frame.
FrameVerdict FrameChain::follow(std::size_t pos, std::size_t length, bool blockStart, std::size_t& frames) const {
    const FrameTextLines text(rx_);
    std::size_t at = pos;
    for (frames = 0; frames < kLockFrames; ++frames, at += length) {
        FrameVerdict v = rx_.frameAt(at, length);
        // Lines count only after a frame. With length 10, a frame at 0 and a 6-byte line at 10
        // move the next look to 16.
        if (v == FrameVerdict::Fail && textLines_ && frames != 0) {
            int lines = 0;
            std::size_t end = 0;
            FrameVerdict t = FrameVerdict::Fail;
            // A frame beginning "$\n" reads as a line as well: a frame after a line ends the lines.
            while (lines < kTextLinesBetween && at < rx_.tail() &&
                   (lines == 0 || rx_.frameAt(at, length) != FrameVerdict::Pass) &&
                   (t = text.lineAt(at, end)) == FrameVerdict::Pass) {
                at = end;
                ++lines;
            }
            // Lines that end exactly at the tail leave open whether a frame follows.
            if (t == FrameVerdict::Wait || (lines != 0 && at == rx_.tail())) {
                return FrameVerdict::Wait;
            }
            v = lines != 0 ? rx_.frameAt(at, length) : FrameVerdict::Fail;
        }
        if (v != FrameVerdict::Pass) {
            return v;
        }
        if (straddlesWholeBlock(at, length)) {
            // Cleared so that callers do not take the frames already counted as evidence.
            frames = 0;
            return FrameVerdict::Fail;
        }
        if (blockStart && closes(at, length)) {
            // The loop's own increment is skipped by this return.
            ++frames;
            return FrameVerdict::Pass;
        }
    }
    return FrameVerdict::Pass;
}

bool FrameChain::closes(std::size_t pos, std::size_t length) const {
    return rx_.closesFrame(pos, length, silence_.blockEndsMeanSilence());
}

bool FrameChain::straddlesWholeBlock(std::size_t pos, std::size_t length) const {
    return silence_.blocksAreFrames() && rx_.straddlesWholeBlock(pos, length);
}

} // namespace tl
