/*
 * Decodes a link that mixes frames and text by passing each block through one frame decoder whose
 * callbacks a per-call adapter relays to the caller's sink. A frame goes out raw first and then,
 * if the sink wants values, as floats.
 */
#include "FramedTextDecoder.h"

#include "FrameFormat.h"

#include <algorithm>
#include <array>

namespace tl {

namespace {

/// Hands frames on as samples, and the frame decoder's text lines as they are.
class SampleSink final : public FrameSink {
public:
    explicit SampleSink(DecodeSink& sink) : sink_(sink), values_(!sink.takesFrames()) {}
    void onFrame(const std::uint8_t* frame, std::uint16_t length) override {
        sink_.onFrame(frame, length);
        if (!values_) {
            return; // the sink makes its samples from the frame itself
        }
        const int channels = std::min(frame::channelsFor(length), frame::kMaxChannels);
        // Left uninitialised: the loop fills the first `channels` values and the span passed on
        // covers just those.
        std::array<float, frame::kMaxChannels> values;
        for (int k = 0; k < channels; ++k) {
            values[static_cast<std::size_t>(k)] = frame::channelValue(frame, k);
        }
        sink_.onSample({values.data(), static_cast<std::size_t>(channels)});
    }
    void onTextLine(std::string_view line) override { sink_.onTextLine(line); }

private:
    DecodeSink& sink_;
    const bool values_;
};

} // namespace

FramedTextDecoder::FramedTextDecoder() {
    frames_.setTextLines(true);
}

void FramedTextDecoder::feed(const std::uint8_t* data, std::size_t length, DecodeSink& sink) {
    SampleSink samples(sink);
    frames_.feed(data, length, samples);
}

DecodeCounters FramedTextDecoder::counters() const {
    const LinkStats& s = frames_.stats();
    const TextStats& t = frames_.textStats();
    DecodeCounters c;
    c.samples = s.framesAccepted;
    // Text bytes are taken out of the dropped count: 100 dropped with 30 of text leaves 70. The
    // min keeps the unsigned difference from wrapping when the text count is the larger.
    c.bytesDropped = s.bytesDropped - std::min(s.bytesDropped, t.bytes);
    c.resyncs = s.resyncs;
    c.textLines = t.lines;
    c.blocks = s.blocks;
    return c;
}

} // namespace tl
