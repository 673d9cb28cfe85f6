#include "AutoDecoder.h"

#include "PrintableText.h"

#include <string>
#include <vector>

namespace tl {

/// Records a decoder's findings while the format is undecided, to replay the winner's.
class AutoDecoder::HeldEvents final : public DecodeSink {
public:
    void onSample(std::span<const float> values) override {
        const bool fromFrame = !events_.empty() && events_.back().kind == Kind::Frame;
        events_.push_back({fromFrame ? Kind::FrameSample : Kind::Sample, 0, {}, {values.begin(), values.end()}});
        ++samples_;
    }
    void onTextLine(std::string_view line) override { events_.push_back({Kind::Text, 0, std::string(line), {}}); }
    void onChannelName(int channel, std::string_view name) override {
        events_.push_back({Kind::Name, channel, std::string(name), {}});
    }
    void onFrame(const std::uint8_t* frame, std::uint16_t length) override {
        events_.push_back({Kind::Frame, 0, std::string(reinterpret_cast<const char*>(frame), length), {}});
        // The trailer is left out: a CR ends printed lines and 4N + 1 trailers alike.
        binaryFrames_ += text::printablePrefix(frame, length - 1u) != length - 1u ? 1 : 0;
    }

    std::uint64_t samples() const { return samples_; }
    /// Frames with a byte no text line has (values seldom are all printable).
    std::uint64_t binaryFrames() const { return binaryFrames_; }
    void clear() {
        events_.clear();
        samples_ = 0;
        binaryFrames_ = 0;
    }
    /// Only text lines so far, the same as `other`'s: whichever format wins would hand on just these.
    bool sameTextLinesOnly(const HeldEvents& other) const {
        if (events_.empty() || events_.size() != other.events_.size())
            return false;
        for (std::size_t i = 0; i < events_.size(); ++i)
            if (events_[i].kind != Kind::Text || other.events_[i].kind != Kind::Text ||
                events_[i].text != other.events_[i].text)
                return false;
        return true;
    }
    /// Hands everything on in order, counting the samples and text lines.
    void replay(DecodeSink& sink, DecodeCounters& forwarded) const {
        for (const Event& e : events_) {
            switch (e.kind) {
            case Kind::FrameSample:
                if (sink.takesFrames()) {
                    break; // counted with its frame
                }
                [[fallthrough]];
            case Kind::Sample:
                ++forwarded.samples;
                sink.onSample(e.values);
                break;
            case Kind::Text:
                ++forwarded.textLines;
                sink.onTextLine(e.text);
                break;
            case Kind::Name:
                sink.onChannelName(e.channel, e.text);
                break;
            case Kind::Frame:
                forwarded.samples += sink.takesFrames() ? 1 : 0;
                sink.onFrame(reinterpret_cast<const std::uint8_t*>(e.text.data()),
                             static_cast<std::uint16_t>(e.text.size()));
                break;
            }
        }
    }

private:
    enum class Kind { Sample, FrameSample, Text, Name, Frame }; ///< FrameSample: the values of the frame before it
    struct Event {
        Kind kind;
        int channel;
        std::string text; ///< line, name or frame bytes
        std::vector<float> values;
    };
    std::vector<Event> events_;
    std::uint64_t samples_ = 0;
    std::uint64_t binaryFrames_ = 0;
};

namespace {

/// Counts what it hands on.
class CountingSink final : public DecodeSink {
public:
    CountingSink(DecodeSink& sink, DecodeCounters& counters) : sink_(sink), counters_(counters) {}
    void onFrame(const std::uint8_t* frame, std::uint16_t length) override {
        counters_.samples += sink_.takesFrames() ? 1 : 0;
        sink_.onFrame(frame, length);
    }
    bool takesFrames() const override { return sink_.takesFrames(); }
    void onSample(std::span<const float> values) override {
        ++counters_.samples;
        sink_.onSample(values);
    }
    void onTextLine(std::string_view line) override {
        ++counters_.textLines;
        sink_.onTextLine(line);
    }
    void onChannelName(int channel, std::string_view name) override { sink_.onChannelName(channel, name); }

private:
    DecodeSink& sink_;
    DecodeCounters& counters_;
};

} // namespace

AutoDecoder::AutoDecoder() : heldFrames_(std::make_unique<HeldEvents>()), heldText_(std::make_unique<HeldEvents>()) {}

AutoDecoder::~AutoDecoder() = default;

void AutoDecoder::feed(const std::uint8_t* data, std::size_t length, DecodeSink& sink) {
    ++forwarded_.blocks;
    if (choice_ != Choice::Undecided) {
        CountingSink counting(sink, forwarded_);
        chosen().feed(data, length, counting);
        return;
    }
    frames_.feed(data, length, *heldFrames_);
    text_.feed(data, length, *heldText_);
    undecidedBytes_ += length;
    // A locked frame of binary values is proof enough: the frame decoder locks on one frame only when it came as
    // a block of its own, as one-frame-per-write senders and the window's tests send them.
    if (frames_.frameDecoder().locked() && (heldFrames_->samples() >= kFramesToChoose ||
                                            (heldFrames_->binaryFrames() != 0 && heldText_->samples() == 0))) {
        choose(Choice::Frames, sink);
    } else if (heldText_->samples() >= kLinesToChoose && heldFrames_->samples() == 0) {
        choose(Choice::Text, sink);
    } else if (undecidedBytes_ >= kMaxUndecidedBytes) {
        choose(heldText_->samples() > heldFrames_->samples() ? Choice::Text : Choice::Frames, sink);
    } else if (heldText_->sameTextLinesOnly(*heldFrames_)) {
        // Boot messages and menus reach the console before anything decides: both formats read the same lines.
        heldText_->replay(sink, forwarded_);
        heldFrames_->clear();
        heldText_->clear();
    }
}

void AutoDecoder::reset() {
    frames_.reset();
    text_.reset();
    heldFrames_->clear();
    heldText_->clear();
    choice_ = Choice::Undecided;
    undecidedBytes_ = 0;
}

DecodeCounters AutoDecoder::counters() const {
    DecodeCounters c = forwarded_;
    const DecodeCounters own = choice_ == Choice::Text ? text_.counters() : frames_.counters();
    c.bytesDropped = own.bytesDropped;
    c.resyncs = own.resyncs;
    return c;
}

void AutoDecoder::choose(Choice choice, DecodeSink& sink) {
    choice_ = choice;
    (choice == Choice::Frames ? heldFrames_ : heldText_)->replay(sink, forwarded_);
    heldFrames_->clear();
    heldText_->clear();
}

StreamDecoder& AutoDecoder::chosen() {
    return choice_ == Choice::Text ? static_cast<StreamDecoder&>(text_) : frames_;
}

const StreamDecoder& AutoDecoder::chosen() const {
    return choice_ == Choice::Text ? static_cast<const StreamDecoder&>(text_) : frames_;
}

} // namespace tl
