#pragma once
// The binary frame format behind the decoder interface every format implements.

#include "FrameDecoder.h"
#include "StreamDecoder.h"

namespace tl {

/// FrameDecoder as a StreamDecoder: each accepted frame goes to onFrame, then (unless the sink
/// takes frames itself) its first ten channel values to onSample. Frames carry no text lines.
class FrameStreamDecoder : public StreamDecoder {
public:
    void feed(const std::uint8_t* data, std::size_t length, DecodeSink& sink) override;
    void reset() override { frames_.reset(); }
    DecodeCounters counters() const override;

    /// The frame decoder's own counters, as the link-health text reads them.
    const LinkStats& stats() const { return frames_.stats(); }

private:
    FrameDecoder frames_;
};

} // namespace tl
