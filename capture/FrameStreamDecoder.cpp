/*
 * Puts the frame decoder behind the common decoder interface: each feed wraps the caller's sink in
 * a forwarder that lives for that call only, while lock state and counters stay in the frame
 * decoder between calls.
 */
#include "FrameStreamDecoder.h"

#include "FrameFormat.h"

#include <algorithm>
#include <array>
#include <span>

namespace tl {

namespace {

class FrameForwarder : public FrameSink {
public:
    explicit FrameForwarder(DecodeSink& sink) : sink_(sink), values_(!sink.takesFrames()) {}
    void onFrame(const std::uint8_t* frame, std::uint16_t length) override {
        sink_.onFrame(frame, length);
        if (!values_)
            return;
        // A 14-byte frame gives (14 - 2) / 4 = 3 channels; a 254-byte one gives 63, cut to 10 so
        // that the loop stays inside the array.
        const int channels = std::min(frame::channelsFor(length), frame::kMaxChannels);
        std::array<float, frame::kMaxChannels> v{};
        for (int k = 0; k < channels; ++k)
            v[std::size_t(k)] = frame::channelValue(frame, k);
        sink_.onSample(std::span<const float>(v.data(), std::size_t(channels)));
    }

private:
    DecodeSink& sink_;
    const bool values_;
};

} // namespace

void FrameStreamDecoder::feed(const std::uint8_t* data, std::size_t length, DecodeSink& sink) {
    FrameForwarder forward(sink);
    frames_.feed(data, length, forward);
}

DecodeCounters FrameStreamDecoder::counters() const {
    const LinkStats& s = frames_.stats();
    DecodeCounters c;
    c.samples = s.framesAccepted;
    c.bytesDropped = s.bytesDropped;
    c.resyncs = s.resyncs;
    c.blocks = s.blocks;
    return c;
}

} // namespace tl
