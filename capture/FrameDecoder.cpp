#include "FrameDecoder.h"

#include "BurstEndFinder.h"
#include "FrameChain.h"
#include "FrameFormat.h"
#include "FrameTextLines.h"
#include "PhaseChooser.h"
#include "PrintableText.h"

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
// Phases. Values that stay constant can form a second chain of frames shifted against the real one (a channel
// holding the bytes 29 24 puts a trailer before a start byte in every ten-channel frame). Nothing in the values
// tells the two chains apart, so:
//  - while blocks are frames (whole-block frames seen lately, SilenceEvidence), block boundaries decide: a frame
//    that straddles a block which is exactly one frame is no candidate, and a locked frame left open when such
//    a block arrives gives way to that block (at once when silence framing is trusted, else the second time);
//  - a lost lock is looked for first where the stream would have continued (PhaseChooser): the old phase, then
//    one to three bytes lost, then one to three gained, over the next few frames, before hunting starts anywhere
//    and takes the first position that chains;
//  - with text lines on, bursts are the common damage, and the real frames resume right after one (BurstEndFinder).
//    A burst beginning with 0x24 can end where the shifted chain makes it a frame (or three bytes short of one),
//    so the trailer-start pair the recent frames hold inside them is remembered: a frame without it gives way to
//    the real frames inside it, and a near phase to the real frames before it.

namespace tl {

namespace {
constexpr std::size_t kChainFrames = FrameChain::kLockFrames;
constexpr std::size_t kLengthStep = 4;
constexpr std::uint32_t kEstablishedRun = 16;  ///< frames after which a lock is trusted over weak evidence
constexpr std::size_t kPrintableFrameMin = 26; ///< frames this long that are all printable are taken for text
constexpr std::size_t kLinesLookedBack = 2 * (TextGatherer::kMaxLine + 2); ///< bytes of lines before a burst end
constexpr int kLinesLookedPast = 8;    ///< text lines after one at the head that are looked past for what follows them
constexpr std::size_t kPairFrames = 2; ///< frames that show a trailer-start pair at one offset before it is expected
constexpr std::size_t kLeadFrames = 3; ///< frames of a long block buffered before its run (the pair look reads two)
constexpr std::size_t kInPlaceFrames = 8; ///< frames a block holds at least for its rest to be read where it lies
} // namespace

void FrameDecoder::feed(const std::uint8_t* data, std::size_t length, FrameSink& sink) {
    ++stats_.blocks;
    if (length == 0) {
        return;
    }
    silence_.onBlock(length);
    if (rx_.empty() && length == lockedLength_ && data[0] == frame::kStartByte && data[length - 1] == length - 1) {
        // The locked stream framed by silence: the block is the next frame, taken where it lies.
        rx_.clear();
        gatherer_.interrupt();
        silence_.onWholeBlockFrame();
        lockRun_ += lockRun_ < kEstablishedRun ? 1 : 0;
        ++stats_.framesAccepted;
        sink.onFrame(data, static_cast<std::uint16_t>(length));
        return;
    }
    sink_ = &sink;
    pairLookedFor_ = false;
    bool wholeBlockFirst = false;
    if (lockedLength_ != 0 && !rx_.empty() && rx_.pending() % lockedLength_ != 0 && frame::isFrame(data, length)) {
        // A block that is exactly one frame while a frame of the locked stream is open: under silence framing
        // whole-block frames win, and the open bytes were garbage or a shifted chain.
        wholeBlockFirst = silence_.wholeBlockInsideLockedFrame();
    } else {
        silence_.clearStraddles();
    }
    if (!wholeBlockFirst && lockedLength_ != 0 && length >= kInPlaceFrames * lockedLength_ &&
        rx_.pending() + length <= BlockBuffer::kCapacity / 2) {
        // A long block into a locked stream: only its lead is buffered; the chained run reads the rest where it lies
        // and buffers what it leaves (bufferBlockFrom), so the block is decoded as if buffered whole.
        const std::size_t lead = kLeadFrames * lockedLength_;
        rx_.append(data, lead, true);
        block_ = data;
        blockLength_ = length;
        blockAt_ = rx_.tail() - lead;
        process(sink);
        assert(block_ == nullptr);
        return;
    }
    bool firstPiece = true;
    do {
        const std::size_t n = rx_.append(data, length, firstPiece);
        data += n;
        length -= n;
        firstPiece = false;
        if (wholeBlockFirst) {
            wholeBlockFirst = false;
            silence_.clearStraddles();
            takeWholeBlockFrom(rx_.head(), rx_.tail(), sink);
        }
        process(sink);
    } while (length != 0);
}

void FrameDecoder::reset() {
    sink_ = nullptr; // bytes still buffered are no text: the line they began may never end
    drop(rx_.pending());
    gatherer_.interrupt();
    rx_.clear();
    lockedLength_ = 0;
    lockRun_ = 0;
    innerPair_ = 0;
    silence_.reset();
}

void FrameDecoder::process(FrameSink& sink) {
    while (lockedLength_ != 0 ? stepLocked(sink) : stepHunting(sink)) {
    }
}

// Hunting: returns false when the bytes at hand cannot decide yet.
bool FrameDecoder::stepHunting(FrameSink& sink) {
    const std::uint8_t* bytes = rx_.bytes();
    const void* start = std::memchr(bytes + rx_.head(), frame::kStartByte, rx_.pending());
    if (start == nullptr) {
        drop(rx_.pending());
        return false;
    }
    drop(static_cast<std::size_t>(static_cast<const std::uint8_t*>(start) - (bytes + rx_.head())));
    const std::size_t p = rx_.head();
    const bool blockStart = rx_.isBlockStart(p);
    bool wait = false;
    if (blockStart) {
        std::size_t length = 0;
        const Verdict v = rx_.wholeBlockAt(p, length);
        if (v == Verdict::Pass) {
            lockedLength_ = length;
            deliver(p, length, sink);
            return true;
        }
        wait = v == Verdict::Wait;
    }
    std::size_t best = 0;
    std::size_t bestFrames = 0;
    bool started = false; // a chain still waiting has a whole frame already
    for (std::size_t length = frame::kMinFrame; length <= frame::kMaxDeviceFrame; length += kLengthStep) {
        std::size_t frames = 0;
        const Verdict v = chains().at(p, length, blockStart, frames);
        if (v == Verdict::Pass && frames > bestFrames) {
            best = length;
            bestFrames = frames;
        }
        wait = wait || v == Verdict::Wait;
        started = started || (v == Verdict::Wait && frames != 0);
    }
    if (best != 0 && bestFrames >= kChainFrames && firstUnlikeLater(p, best)) {
        drop(1); // a frame of garbage or of the shifted chain that a coincidence joined to the real frames
        return true;
    }
    if (best != 0) {
        std::size_t at = p;
        if (alignedChainNear(p, best, at) == Verdict::Wait) {
            return false;
        }
        drop(at - p);
        lockedLength_ = best;
        deliver(at, best, sink);
        return true;
    }
    if (wait) {
        // No candidate has a whole frame yet, and a later block, after silence, is exactly one frame: a sender
        // framing by silence restarted there.
        return !started && silence_.blockEndsMeanSilence() &&
               takeWholeBlockFrom(p + 1, rx_.tail(), sink) == Verdict::Pass;
    }
    drop(1);
    return true;
}

// Locked: returns false when the bytes at hand cannot decide yet.
bool FrameDecoder::stepLocked(FrameSink& sink) {
    const std::size_t length = lockedLength_;
    const auto trailer = static_cast<std::uint8_t>(length - 1);
    const std::uint8_t* buf = rx_.bytes();
    const std::size_t head = rx_.head();
    if (textLines_ && innerPair_ == 0 && !pairLookedFor_ && head + kPairFrames * length <= rx_.tail()) {
        pairLookedFor_ = true; // once a block: a stream without the pair pays one look
        innerPair_ = sharedInnerPair(head, length);
    }
    // Most heads between a frame and a printed line or damage do not chain: they skip the run's set-up.
    const bool chained = rx_.tail() - head > length && buf[head] == frame::kStartByte &&
                         buf[head + length - 1] == trailer && buf[head + length] == frame::kStartByte;
    const bool pairMissing = chained && deliverChained(textLines_ && innerPair_ < length ? innerPair_ : 0, sink);
    if (block_ != nullptr) {
        bufferBlockFrom(head);
    }
    const std::size_t tail = rx_.tail();
    const std::size_t q = rx_.head();
    const std::size_t avail = tail - q;
    if (avail == 0) {
        return false;
    }
    // Neither test can pass on less than a frame: the frame after a line end, or a whole printable frame.
    const std::size_t printable =
        textLines_ && buf[q] == frame::kStartByte && avail >= length ? text::printablePrefix(buf + q, length) : 0;
    if (printable != 0 && printable < length && text::isLineEnd(buf[q + printable]) && lineBeforeFrameUnknown()) {
        return false; // a printed "$..." line, and whether a frame follows it has not arrived yet
    }
    if (printable != 0 && (FrameTextLines(rx_).lineThenFrameAt(q, length, printable) ||
                           (length >= kPrintableFrameMin && printable == length))) {
        // A printed "$..." line can pass for a frame: when a frame follows its line end, or when it is all
        // printable and long (the values of six channels or more seldom are), it is text. Unless the frame at the
        // head chains on like the frames before it while the frame after the line does not: a frame may begin
        // "$\n" too.
        Verdict own = ownFrameAt(q, length);
        std::size_t end = 0;
        if (own == Verdict::Pass && FrameTextLines(rx_).lineAt(q, end) == Verdict::Pass && end < q + length) {
            const Verdict after = rx_.frameAt(end + length, length);
            own = after == Verdict::Pass ? Verdict::Fail : after == Verdict::Wait ? after : own;
        }
        if (own == Verdict::Wait) {
            return false;
        }
        const Verdict t = own == Verdict::Pass ? Verdict::Fail : takeTextBeforeFrame();
        if (t != Verdict::Fail) {
            return t == Verdict::Pass;
        }
    }
    if (pairMissing) {
        // The frames lately held a trailer and a start byte at one offset (a constant channel: a chain shifted
        // against them runs alongside) and this one does not: a burst that began with 0x24 and ended on the
        // shifted chain, unless the real frames resume inside it, right after garbage.
        std::size_t pos = 0;
        const Verdict b = BurstEndFinder(rx_, length, silence_.blocksAreFrames(), innerPair_).find(pos, q + length);
        if (b == Verdict::Wait) {
            return false;
        }
        const auto at = [&](std::size_t k) { return buf[pos + innerPair_ - k]; };
        if (b == Verdict::Pass && at(0) == frame::kStartByte && at(1) == trailer) { // the real frames hold the pair
            ++stats_.resyncs;
            drop(pos - q);
            deliver(pos, length, sink);
            return true;
        }
        innerPair_ = sharedInnerPair(q, length); // the constant changed
    }
    if (buf[q] == frame::kStartByte) {
        if (avail < length) {
            // A silence-framed sender that shrank its frames: take its whole-block frame now.
            return silence_.framingTrusted() && takeWholeBlockFrom(q, tail, sink) == Verdict::Pass;
        }
        if (buf[q + length - 1] == trailer) {
            if (chains().closes(q, length)) {
                deliver(q, length, sink);
                return true;
            }
            if (avail == length || (buf[q + length] == frame::kStartByte && q + 2 * length > tail)) {
                return false; // the bytes after it decide
            }
            if (textLines_ && lineEndsFrame(q)) {
                deliver(q, length, sink);
                return true;
            }
        }
    }
    if (textLines_ && rx_.frameAt(q, length) != Verdict::Pass) {
        const Verdict t = takeTextBeforeFrame();
        if (t != Verdict::Fail) {
            return t == Verdict::Pass;
        }
    }
    return recover(sink);
}

// Hot path: each frame followed by a frame of the same length whose start and trailer fit too (values can imitate
// the markers of one frame, rarely of two) goes to the sink where it lies, as deliver() would hand it on. The caller
// saw a frame at the head and a start byte after it; each frame handed on vouches for the next one's own markers.
// Past the buffered bytes the run goes on in the block not buffered yet, and buffers what it leaves of it.
// Returns true when the run stopped at a frame that lacks the trailer-start pair at offset `pair` (0: none expected).
// Inlined into stepLocked, its one caller: a call there cost more instructions than the run saves on short runs.
[[gnu::always_inline]] inline bool FrameDecoder::deliverChained(std::size_t pair, FrameSink& sink) {
    const std::size_t length = lockedLength_;
    const auto trailer = static_cast<std::uint8_t>(length - 1);
    const std::uint8_t* buf = rx_.bytes();
    const std::size_t head = rx_.head();
    const std::size_t tail = rx_.tail();
    bool pairMissing = false;
    std::size_t told = head; // the silence evidence has heard of the frames before this, none after a whole block
    std::size_t q = head;
    for (; q + 2 * length <= tail; q += length) {
        if (buf[q + length] != frame::kStartByte || buf[q + 2 * length - 1] != trailer) {
            break;
        }
        if (pair != 0 && (buf[q + pair] != frame::kStartByte || buf[q + pair - 1] != trailer)) {
            pairMissing = true;
            break;
        }
        if (rx_.isBlockStart(q)) {
            const std::size_t next = q + length;
            silence_.onFramesInsideBlocks(static_cast<std::uint32_t>((q - told) / length));
            silence_.onFrame(rx_.boundaryAt(next) == Verdict::Pass && rx_.nextBlockStart(q + 1, next) == next);
            told = next;
        }
        ++stats_.framesAccepted; // before the sink: it may read the counters
        sink.onFrame(buf + q, static_cast<std::uint16_t>(length));
    }
    if (q + 2 * length > tail && block_ != nullptr) {
        // On in the block's rest, which holds no block start (its first byte is in the lead).
        const std::uint8_t* f = block_ + (q - blockAt_);
        const std::uint8_t* const last = block_ + blockLength_ - 2 * length; // the last frame with one after it
        for (; f <= last; f += length) {
            if (f[length] != frame::kStartByte || f[2 * length - 1] != trailer) {
                break;
            }
            if (pair != 0 && (f[pair] != frame::kStartByte || f[pair - 1] != trailer)) {
                pairMissing = true;
                break;
            }
            ++stats_.framesAccepted;
            sink.onFrame(f, static_cast<std::uint16_t>(length));
        }
        q = blockAt_ + static_cast<std::size_t>(f - block_);
    }
    if (q != head) {
        gatherer_.interrupt();
        silence_.onFramesInsideBlocks(static_cast<std::uint32_t>((q - told) / length));
        const auto frames = static_cast<std::uint32_t>((q - head) / length);
        lockRun_ += std::min(frames, kEstablishedRun - lockRun_);
        rx_.consume(std::min(q, tail) - head);
    }
    if (block_ != nullptr) {
        bufferBlockFrom(q);
    }
    return pairMissing;
}

// The block whose lead alone feed() buffered, from buffer position q on (the bytes before q are consumed).
void FrameDecoder::bufferBlockFrom(std::size_t q) {
    std::size_t from = rx_.tail() - blockAt_;
    if (q > rx_.tail()) {
        rx_.clear();
        from = q - blockAt_;
    }
    rx_.append(block_ + from, blockLength_ - from, false);
    block_ = nullptr;
}

// The fitting frame at pos is followed by a whole text line, which ends it as a frame after it would: a device that
// prints its last frame and a line and stops shows that frame. Not a frame that lacks the pair of the recent frames,
// nor one printable all through (the start of a printed "$" line).
bool FrameDecoder::lineEndsFrame(std::size_t pos) const {
    const std::size_t length = lockedLength_;
    std::size_t end = 0;
    return text::printablePrefix(rx_.bytes() + pos, length - 1) != length - 1 && !lacksInnerPair(pos) &&
           FrameTextLines(rx_).lineAt(pos + length, end) == Verdict::Pass;
}

// A text line at the head shorter than a frame, and the bytes that tell whether a frame follows it not here yet.
bool FrameDecoder::lineBeforeFrameUnknown() const {
    const std::size_t q = rx_.head();
    std::size_t end = 0;
    return FrameTextLines(rx_).lineAt(q, end) == Verdict::Pass && end < q + lockedLength_ &&
           rx_.frameAt(end, lockedLength_) == Verdict::Wait;
}

// Locked, with no frame at the head: text lines there that the next frame, more text or nothing yet follows are
// taken as text, and the lock stays.
FrameDecoder::Verdict FrameDecoder::takeTextBeforeFrame() {
    const std::size_t q = rx_.head();
    std::size_t end = 0;
    const FrameTextLines text(rx_);
    const Verdict t = text.lineAt(q, end);
    if (t != Verdict::Pass) {
        return t;
    }
    // The lines must end where a frame or the received end follows: a damaged frame can begin "$x\n\n" too.
    std::size_t at = end;
    for (int lines = 1; at != rx_.tail() && rx_.frameAt(at, lockedLength_) == Verdict::Fail; ++lines) {
        std::size_t after = 0;
        const Verdict more = text.lineAt(at, after);
        if (more == Verdict::Fail) {
            return Verdict::Fail; // garbage follows: the damaged-frame rules decide, and the line still reaches the
                                  // sink
        }
        if (more == Verdict::Wait || lines == kLinesLookedPast) {
            break;
        }
        at = after;
    }
    takeTextLines(end);
    return Verdict::Pass;
}

// Text lines at the head up to a frame that a block after silence began: taken whole, as between frames.
bool FrameDecoder::takeTextLinesBefore(std::size_t frameStart) {
    const FrameTextLines text(rx_);
    std::size_t at = rx_.head();
    for (std::size_t end = 0; at != frameStart && text.lineAt(at, end) == Verdict::Pass && end <= frameStart;) {
        at = end;
    }
    if (at != frameStart) {
        return false;
    }
    takeTextLines(frameStart);
    return true;
}

// Emitted here rather than gathered while dropped: between frames even a one-character line is text.
void FrameDecoder::takeTextLines(std::size_t end) {
    const std::size_t q = rx_.head();
    gatherer_.interrupt();
    const std::uint8_t* bytes = rx_.bytes();
    for (std::size_t at = q; at != end;) {
        const std::size_t printable = text::printablePrefix(bytes + at, end - at);
        if (printable != 0) {
            onGatheredLine({reinterpret_cast<const char*>(bytes + at), printable});
        }
        at += printable;
        while (at != end && text::isLineEnd(bytes[at])) {
            ++at;
        }
    }
    textStats_.bytes += end - q;
    rx_.consume(end - q);
    stats_.bytesDropped += end - q;
}

void FrameDecoder::onGatheredLine(std::string_view line) {
    ++textStats_.lines;
    sink_->onTextLine(line);
}

// Three chained frames of the locked length one or two bytes after pos. Never the chain a constant channel shifts
// against the frames: its start lies three bytes or more into a frame.
FrameDecoder::Verdict FrameDecoder::chainRightAfterStart(std::size_t pos) const {
    const std::size_t length = lockedLength_;
    Verdict result = Verdict::Fail;
    for (std::size_t at = pos + 1; at <= pos + 2; ++at) {
        Verdict v = Verdict::Pass;
        for (std::size_t f = 0; f < kChainFrames && v == Verdict::Pass; ++f) {
            v = rx_.frameAt(at + f * length, length);
        }
        if (v == Verdict::Pass) {
            return v;
        }
        result = v == Verdict::Wait && rx_.frameAt(at, length) == Verdict::Pass ? v : result;
    }
    return result;
}

// With text lines on, the recent frames hold a trailer-start pair inside them and the frame at pos does not.
bool FrameDecoder::lacksInnerPair(std::size_t pos) const {
    const std::size_t length = lockedLength_;
    return textLines_ && innerPair_ != 0 && innerPair_ < length &&
           (rx_[pos + innerPair_] != frame::kStartByte || rx_[pos + innerPair_ - 1] != length - 1);
}

// The frame at pos and the next one, both holding the trailer-start pair the recent frames hold, if any.
FrameDecoder::Verdict FrameDecoder::ownFrameAt(std::size_t pos, std::size_t length) const {
    for (std::size_t at = pos; at <= pos + length; at += length) {
        const Verdict v = rx_.frameAt(at, length);
        if (v != Verdict::Pass) {
            return v;
        }
        if (innerPair_ != 0 && innerPair_ < length &&
            (rx_[at + innerPair_] != frame::kStartByte || rx_[at + innerPair_ - 1] != length - 1)) {
            return Verdict::Fail;
        }
    }
    return Verdict::Pass;
}

// The offset of a start byte right after a trailer inside the frame at pos and the two after it (a constant
// channel holding the two bytes), 0 for none or when the bytes are not here yet.
std::size_t FrameDecoder::sharedInnerPair(std::size_t pos, std::size_t length) const {
    if (pos + kPairFrames * length > rx_.tail()) {
        return 0;
    }
    const std::uint8_t* a = rx_.bytes() + pos;
    const auto trailer = static_cast<std::uint8_t>(length - 1);
    for (std::size_t k = 2; k + 1 < length; ++k) {
        const void* start = std::memchr(a + k, frame::kStartByte, length - 1 - k);
        if (start == nullptr) {
            return 0;
        }
        k = static_cast<std::size_t>(static_cast<const std::uint8_t*>(start) - a);
        bool shared = true;
        for (std::size_t f = 0; f < kPairFrames && shared; ++f) {
            shared = a[f * length + k] == frame::kStartByte && a[f * length + k - 1] == trailer;
        }
        if (shared) {
            return k;
        }
    }
    return 0;
}

// A constant channel puts a second chain inside the frames of a chain (the trailer-start pair they share). Of the
// two, the real frames hold the constant as a whole channel; the shifted ones split it across two channels.
// Into at: the real one of the two near pos. Wait: the bytes of the other are not all here yet.
FrameDecoder::Verdict FrameDecoder::alignedChainNear(std::size_t pos, std::size_t length, std::size_t& at) const {
    at = pos;
    const std::size_t pair = sharedInnerPair(pos, length);
    const std::size_t other = pos + pair;
    if (pair == 0 || constantChannelAt(pos, length)) {
        return Verdict::Pass;
    }
    for (std::size_t f = 0; f < kChainFrames; ++f) {
        const Verdict v = rx_.frameAt(other + f * length, length);
        if (v != Verdict::Pass) {
            return v == Verdict::Wait ? v : Verdict::Pass;
        }
    }
    at = constantChannelAt(other, length) ? other : pos;
    return Verdict::Pass;
}

// The two frames right after the one at pos share a trailer-start pair inside them that it lacks.
bool FrameDecoder::firstUnlikeLater(std::size_t pos, std::size_t length) const {
    if (rx_.frameAt(pos + length, length) != Verdict::Pass || rx_.frameAt(pos + 2 * length, length) != Verdict::Pass) {
        return false; // text lines between them
    }
    const std::size_t pair = sharedInnerPair(pos + length, length);
    return pair != 0 && (rx_[pos + pair] != frame::kStartByte || rx_[pos + pair - 1] != length - 1);
}

// A channel whose four bytes are the same in the frames at pos and the two after it (false while they are not all
// here).
bool FrameDecoder::constantChannelAt(std::size_t pos, std::size_t length) const {
    if (pos + kChainFrames * length > rx_.tail()) {
        return false;
    }
    const std::uint8_t* a = rx_.bytes() + pos;
    for (std::size_t c = 1; c + 4 < length; c += 4) {
        if (std::memcmp(a + c, a + length + c, 4) == 0 && std::memcmp(a + c, a + 2 * length + c, 4) == 0) {
            return true;
        }
    }
    return false;
}

// The locked length does not fit at the head or is not followed by a frame start: take the strongest verified
// length change, else the locked frame itself, else the locked length where the stream would have continued,
// else a weaker length change, else a whole block after a device reset, else resynchronise.
// Returns false when the bytes at hand cannot decide yet.
bool FrameDecoder::recover(FrameSink& sink) {
    enum Evidence { kNone, kBlockEnd, kFollowingFrame, kChainOfTwo, kChainOfThree };
    const std::size_t q = rx_.head();
    const std::size_t locked = lockedLength_;
    int best = kNone;
    std::size_t bestLength = 0;
    if (rx_[q] == frame::kStartByte) {
        bool wait = false;
        // A read that ends on a value byte equal to a shorter trailer passes for a whole-block frame now and then:
        // it beats a fitting frame of the locked length only from a sender seen framing by silence.
        const bool lockedAt = rx_.frameAt(q, locked) == Verdict::Pass;
        if (rx_.isBlockStart(q) && silence_.blockEndsMeanSilence() && (!lockedAt || silence_.blocksAreFrames())) {
            std::size_t length = 0;
            const Verdict v = rx_.wholeBlockAt(q, length);
            if (v == Verdict::Pass) {
                lockedLength_ = length;
                deliver(q, length, sink);
                return true;
            }
            wait = v == Verdict::Wait;
        }
        // Only the byte after a fitting frame disagreed: overriding it takes a chain of three of the new length.
        // Nor is a fitting frame without the trailer-start pair the recent frames hold: garbage that began with 0x24.
        // Nor one whose start byte and the next are a short burst before real frames that chain from inside it.
        const Verdict chainInside =
            lockedAt && textLines_ && (rx_[q + 1] == frame::kStartByte || rx_[q + 2] == frame::kStartByte)
                ? chainRightAfterStart(q)
                : Verdict::Fail;
        if (chainInside == Verdict::Wait) {
            return false;
        }
        const bool lockedFits =
            lockedAt && !chains().straddlesWholeBlock(q, locked) && !lacksInnerPair(q) && chainInside == Verdict::Fail;
        best = lockedFits ? kChainOfTwo : kNone;
        bool started = false; // some candidate has a whole frame already
        for (std::size_t length = frame::kMinFrame; length <= frame::kMaxDeviceFrame; length += kLengthStep) {
            std::size_t frames = 0;
            const Verdict v = length == locked ? Verdict::Fail : chains().at(q, length, false, frames);
            // A frame that ends where the received bytes end, at a block end, waits for no more evidence.
            const bool endsReceived = frames != 0 && q + length == rx_.tail() && chains().closes(q, length);
            wait = wait || (v == Verdict::Wait && !endsReceived);
            if (frames == 0) {
                continue;
            }
            const Verdict following = rx_.deviceFrameAt(q + length);
            wait = wait || (following == Verdict::Wait && !endsReceived);
            started = true;
            const int evidence = frames >= kChainFrames       ? kChainOfThree
                                 : frames == 2                ? kChainOfTwo
                                 : following == Verdict::Pass ? kFollowingFrame
                                 : chains().closes(q, length) ? kBlockEnd
                                                              : kNone;
            if (evidence > best) {
                best = evidence;
                bestLength = length;
            }
        }
        if (wait) {
            // As while hunting: no candidate has a whole frame yet, and a later block is exactly one frame. A
            // lock that runs through short reads would take a cut that happens to fit for a restart: only a
            // sender seen framing by silence restarts that way.
            return !started && !lockedFits && silence_.blocksAreFrames() &&
                   takeWholeBlockFrom(q + 1, rx_.tail(), sink) == Verdict::Pass;
        }
        // An established stream changes its length only on a chain of three: after damage, two chained frames
        // of another length turn up in values about as often as a new length.
        if (lockedFits || best >= (lockRun_ >= kEstablishedRun ? kChainOfThree : kChainOfTwo)) {
            const std::size_t length = bestLength != 0 ? bestLength : locked;
            lockedLength_ = length;
            deliver(q, length, sink); // a fitting frame that garbage or a reset follows keeps the lock
            return true;
        }
    }
    // The frame at q is damaged. A stream that ran for a while most likely goes on at its old phase, moved by
    // the byte or two the damage cost; a chain found anywhere else may be shifted against the real frames. So it
    // does not change its length on weak evidence (the start and trailer of whatever follows, a block end).
    const bool weakChange = bestLength != 0 && lockRun_ < kEstablishedRun;
    // With text beside frames a burst is the common damage; without, the near-phase search alone keeps its record
    // on lost and changed bytes.
    if (textLines_ && lockRun_ >= kChainFrames && (rx_[q] != frame::kStartByte || (bestLength == 0 && burstAtHead()))) {
        const Verdict v = takeBurstEnd(sink);
        if (v != Verdict::Fail) {
            return v == Verdict::Pass;
        }
    }
    if (lockRun_ >= kChainFrames) {
        const Verdict v = takeNearPhase(sink);
        if (v == Verdict::Pass) {
            return true;
        }
        // A block that is exactly one frame, after silence, does not wait for the search, nor does a length
        // change that a frame after it confirms. One confirmed by a block end alone waits: a value byte equal to
        // a shorter trailer makes one whenever a frame lost a byte and a read happens to end there.
        if (v == Verdict::Wait && (!weakChange || best < kFollowingFrame)) {
            return silence_.blocksAreFrames() && takeWholeBlockFrom(q + 1, rx_.tail(), sink) == Verdict::Pass;
        }
    }
    if (weakChange) {
        lockedLength_ = bestLength;
        deliver(q, bestLength, sink);
        return true;
    }
    const Verdict v = takeWholeBlockFrom(q + 1, std::min(q + locked, rx_.tail()), sink);
    if (v == Verdict::Pass) {
        return true;
    }
    if (v == Verdict::Wait) {
        return false;
    }
    ++stats_.resyncs;
    lockedLength_ = 0;
    lockRun_ = 0;
    innerPair_ = 0;
    silence_.onLockLost();
    return true;
}

// The locked length where the stream after the damaged frame at the head would have continued: taken with the
// lock kept, the bytes before it dropped.
FrameDecoder::Verdict FrameDecoder::takeNearPhase(FrameSink& sink) {
    const PhaseChooser chooser(rx_, lockedLength_, silence_.blocksAreFrames(), silence_.blockEndsMeanSilence());
    std::size_t pos = 0;
    Verdict v = chooser.nearPhase(pos);
    if (v == Verdict::Pass && textLines_ && pos > rx_.head() + 1) {
        // A burst that began with 0x24 and ends one to three bytes short of a frame puts the chain shifted against
        // the real frames where the stream would have continued: the real frames right after the burst win.
        std::size_t burstEnd = 0;
        const Verdict b =
            BurstEndFinder(rx_, lockedLength_, silence_.blocksAreFrames(), innerPair_).find(burstEnd, pos);
        if (b == Verdict::Wait) {
            return b;
        }
        pos = b == Verdict::Pass ? burstEnd : pos;
    }
    if (v == Verdict::Pass) {
        ++stats_.resyncs;
        drop(pos - rx_.head());
        deliver(pos, lockedLength_, sink);
    }
    return v;
}

// A start byte at the head that is no frame of any length, with no sign of a damaged frame: no trailer a few
// bytes early (bytes lost) and no frame where the next belongs (a changed trailer). A burst that began with 0x24.
bool FrameDecoder::burstAtHead() const {
    const std::size_t q = rx_.head();
    const std::size_t length = lockedLength_;
    if (q + length >= rx_.tail()) {
        return false;
    }
    for (std::size_t lost = 1; lost <= 3; ++lost) {
        if (rx_[q + length - 1 - lost] == length - 1) {
            return false;
        }
    }
    return rx_.frameAt(q + length, length) == Verdict::Fail;
}

// The real frames right after a burst of garbage at the head, taken with the lock kept.
FrameDecoder::Verdict FrameDecoder::takeBurstEnd(FrameSink& sink) {
    const BurstEndFinder finder(rx_, lockedLength_, silence_.blocksAreFrames(), innerPair_);
    std::size_t pos = 0;
    const Verdict v = finder.find(pos);
    if (v == Verdict::Pass) {
        ++stats_.resyncs;
        pos = frameBeforeLines(pos);
        drop(pos - rx_.head());
        deliver(pos, lockedLength_, sink);
    }
    return v;
}

// A frame of the locked length and whole text lines right before the real frames at pos: a lone frame between a
// burst and a printed line, which the chain look-ahead does not see. Else pos.
std::size_t FrameDecoder::frameBeforeLines(std::size_t pos) const {
    const std::size_t length = lockedLength_;
    const auto trailer = static_cast<std::uint8_t>(length - 1);
    const std::size_t lowest = rx_.head() + length + 1;
    const FrameTextLines text(rx_);
    std::size_t found = pos;
    for (std::size_t t = pos - 1; t >= lowest && pos - t <= kLinesLookedBack; --t) {
        const std::uint8_t b = rx_[t];
        if (b < 0x20 && b != '\t' && !text::isLineEnd(b)) {
            break; // lines hold no other control bytes
        }
        if (rx_[t - 1] != trailer || rx_[t - length] != frame::kStartByte || lacksInnerPair(t - length)) {
            continue;
        }
        std::size_t at = t;
        for (std::size_t end = 0; at < pos && text.lineAt(at, end) == Verdict::Pass;) {
            at = end;
        }
        // The earliest such frame: a later one ends inside a line on a byte equal to the trailer.
        found = at == pos ? t - length : found;
    }
    return found;
}

// The first block beginning in [from, to) that is exactly one frame: drops the bytes before it, accepts it
// and locks on its length.
FrameDecoder::Verdict FrameDecoder::takeWholeBlockFrom(std::size_t from, std::size_t to, FrameSink& sink) {
    for (std::size_t b = rx_.nextBlockStart(from, to); b != to; b = rx_.nextBlockStart(b + 1, to)) {
        std::size_t length = 0;
        const Verdict v = rx_.wholeBlockAt(b, length);
        if (v == Verdict::Pass) {
            if (!textLines_ || lockedLength_ == 0 || !takeTextLinesBefore(b)) {
                drop(b - rx_.head());
            }
            lockedLength_ = length;
            deliver(b, length, sink);
            return v;
        }
        if (v == Verdict::Wait) {
            return v; // that block reaches the tail: no later block to look at
        }
    }
    return Verdict::Fail;
}

void FrameDecoder::deliver(std::size_t pos, std::size_t length, FrameSink& sink) {
    const std::size_t end = pos + length;
    gatherer_.interrupt();
    silence_.onFrame(rx_.isBlockStart(pos) && rx_.boundaryAt(end) == Verdict::Pass &&
                     rx_.nextBlockStart(pos + 1, end) == end);
    lockRun_ += lockRun_ < kEstablishedRun ? 1 : 0;
    rx_.consume(end - rx_.head());
    ++stats_.framesAccepted;
    sink.onFrame(rx_.bytes() + pos, static_cast<std::uint16_t>(length));
}

void FrameDecoder::drop(std::size_t count) {
    if (textLines_ && sink_ != nullptr) {
        textStats_.bytes += gatherer_.take(rx_.bytes() + rx_.head(), count, *this);
    }
    rx_.consume(count);
    stats_.bytesDropped += count;
}

} // namespace tl
