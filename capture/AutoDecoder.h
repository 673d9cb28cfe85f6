#pragma once
// The default format: channel frames (with text beside them) when frames chain, text lines otherwise.

#include "FramedTextDecoder.h"
#include "StreamDecoder.h"
#include "TextLineDecoder.h"

#include <cstdint>
#include <memory>

namespace tl {

/// Feeds both formats until one proves itself: frames win once the frame decoder has locked on a few frames (or on
/// one of binary values, before any text sample), text lines once a few lines were samples while no frame chained.
/// Text lines that both formats found alike, with nothing else yet, are handed on undecided. What
/// came before the choice is handed on then, from the winner only. reset() (a reconnect) chooses again.
class AutoDecoder final : public StreamDecoder {
public:
    enum class Choice { Undecided, Frames, Text };

    static constexpr std::uint64_t kFramesToChoose = 3;
    static constexpr std::uint64_t kLinesToChoose = 3;
    /// Bytes fed undecided after which what is held back is handed on anyway (from the format with more samples).
    static constexpr std::uint64_t kMaxUndecidedBytes = 64 * 1024;

    AutoDecoder();
    ~AutoDecoder() override;

    void feed(const std::uint8_t* data, std::size_t length, DecodeSink& sink) override;
    void reset() override;
    /// Samples, text lines and blocks as handed on; dropped bytes and resyncs of the chosen format (of the frame
    /// decoder while undecided).
    DecodeCounters counters() const override;

    Choice choice() const { return choice_; }

private:
    class HeldEvents;

    void choose(Choice choice, DecodeSink& sink);
    StreamDecoder& chosen();
    const StreamDecoder& chosen() const;

    FramedTextDecoder frames_;
    TextLineDecoder text_;
    Choice choice_ = Choice::Undecided;
    std::unique_ptr<HeldEvents> heldFrames_; ///< what the frame decoder found while undecided
    std::unique_ptr<HeldEvents> heldText_;   ///< what the text decoder found while undecided
    std::uint64_t undecidedBytes_ = 0;
    DecodeCounters forwarded_; ///< samples, text lines and blocks handed on
};

} // namespace tl
