#pragma once
// Channel frames with printed text between them on one link: the frame decoder with its text lines on.

#include "FrameDecoder.h"
#include "StreamDecoder.h"

namespace tl {

/// Frames become samples (their first ten channels); printable lines between frames become text lines and
/// never samples, and never cost the lock.
class FramedTextDecoder final : public StreamDecoder {
public:
    FramedTextDecoder();

    void feed(const std::uint8_t* data, std::size_t length, DecodeSink& sink) override;
    void reset() override { frames_.reset(); }
    DecodeCounters counters() const override;

    const FrameDecoder& frameDecoder() const { return frames_; }

private:
    FrameDecoder frames_;
};

} // namespace tl
