#pragma once
// The one interface every wire format implements: bytes in, samples, text lines and counters out.
// Pure C++: no Qt, no I/O.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace tl {

/// What a decoder found, reported in stream order. Arguments are valid only during the call.
class DecodeSink {
public:
    virtual ~DecodeSink() = default;
    /// A binary frame accepted whole (frame formats only), before its values are handed on.
    virtual void onFrame(const std::uint8_t* frame, std::uint16_t length) { (void)frame, (void)length; }
    /// True: the sink makes its samples from onFrame itself, so a frame's values are not handed to
    /// onSample as well (the main window's frame step).
    virtual bool takesFrames() const { return false; }
    /// One sample of 1..10 channel values (channel c at index c - 1).
    virtual void onSample(std::span<const float> values) = 0;
    /// A printable line that is not a sample (boot messages, asserts, menus), without its line end.
    virtual void onTextLine(std::string_view line) { (void)line; }
    /// A channel name learned from the stream (name:value text), channel 1..10.
    virtual void onChannelName(int channel, std::string_view name) { (void)channel, (void)name; }
};

/// Counters every decoder keeps; a format may add its own beside them.
struct DecodeCounters {
    std::uint64_t samples = 0;
    std::uint64_t bytesDropped = 0; ///< bytes that became neither a sample nor a text line
    std::uint64_t resyncs = 0;      ///< times a locked stream was lost
    std::uint64_t textLines = 0;
    std::uint64_t blocks = 0;
};

class StreamDecoder {
public:
    virtual ~StreamDecoder() = default;
    /// Feeds one received block of any length. The sink must not feed or reset this decoder.
    virtual void feed(const std::uint8_t* data, std::size_t length, DecodeSink& sink) = 0;
    /// Forgets buffered bytes and any lock (link closed or reopened); counters stay.
    virtual void reset() = 0;
    virtual DecodeCounters counters() const = 0;
};

} // namespace tl
