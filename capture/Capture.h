#pragma once
// One capture: a byte link, the decoder of its format and the raw recording of what it received,
// feeding a sink (the main window, or the headless capture command). No widgets.

#include "ByteLink.h"
#include "RecordingSlot.h"
#include "StreamDecoder.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>
#include <string>

namespace tl {

/// Blocks the link delivers go whole to the decoder, whose findings go to the sink in stream order
/// on the thread that owns the capture. The sink outlives the capture.
class Capture : public QObject {
    Q_OBJECT
public:
    explicit Capture(DecodeSink& sink, QObject* parent = nullptr);
    ~Capture() override;

    /// The wire format by its key in the formats list (an unknown key gives the default format).
    /// Another format gets a new decoder, with no bytes and no counters; the same one keeps its own.
    void setFormat(const std::string& key);
    const std::string& format() const { return format_; }

    /// Closes the open link, takes `link` (closed, made from the link kinds) in its place and opens
    /// it; a new stream starts the decoder afresh (no half frame of an earlier one carries over).
    ByteLink::OpenResult open(std::unique_ptr<ByteLink> link);
    void close();
    bool isOpen() const { return link_ && link_->isOpen(); }
    /// The link of the last open (closed or not); nullptr before the first.
    ByteLink* link() const { return link_.get(); }

    /// One block as a link delivers it, with its steady-clock arrival time in microseconds (0 when
    /// unknown); also the way in for blocks from elsewhere (tests, replays).
    void feed(const std::uint8_t* data, std::size_t length, qint64 arrivalUs = 0);
    /// Arrival time of the block being decoded (or decoded last), as given to feed().
    qint64 blockArrivalUs() const { return blockArrivalUs_; }

    const StreamDecoder& decoder() const { return *decoder_; }
    DecodeCounters counters() const { return decoder_->counters(); }
    /// Length of the last frame accepted (frame formats), 0 before the first.
    std::uint16_t lastFrameLength() const { return lastFrameLength_; }
    /// Times samples went missing (streamBroken), since the capture was made.
    std::uint64_t streamBreaks() const { return streamBreaks_; }
    /// The link-health text: decoder counters, the frame rates the line allows, the gaps, the link's own lines.
    QString healthText(int rateWhenClosed = 0) const;

    /// Starts writing every received block with its arrival time to a new raw recording at `path`
    /// (the link must be open); returns the reason when the file cannot be made.
    QString startRecording(const QString& path);
    /// Finishes the running recording; an empty summary when none ran.
    RecordingSlot::Summary stopRecording();
    bool recording() const { return link_ && link_->recording().active(); }

    /// Bytes were lost between the blocks before and after (the link came back after an outage):
    /// a half frame is forgotten and streamBroken() is emitted. A link's interrupted() calls it.
    void restartStream();

signals:
    /// The open link failed; it is closed already.
    void linkLost(const QString& reason);
    /// Samples are missing at this point of the stream (the link came back after an outage, or the
    /// decoder dropped bytes between two samples): the owner marks a gap.
    void streamBroken();

private:
    class Tap;
    void breakStream();

    DecodeSink& sink_;
    std::unique_ptr<Tap> tap_;
    std::unique_ptr<ByteLink> link_;
    std::unique_ptr<StreamDecoder> decoder_;
    std::string format_;
    std::uint16_t lastFrameLength_ = 0;
    qint64 blockArrivalUs_ = 0;
    std::uint64_t streamBreaks_ = 0;
};

} // namespace tl
