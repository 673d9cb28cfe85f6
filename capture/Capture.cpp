/*
 * Passes received bytes from a link through the decoder and a tap to the sink. A block signal
 * enters feed(), the decoder calls the tap back, and the tap compares the decoder's drop counter
 * between samples to place gap marks before handing each finding on. Whatever starts a new stream
 * must restart the tap as well as the decoder, or the old drop count would be compared across
 * streams. A closed link is kept until the next open(), so its health text and recording slot stay
 * reachable.
 */
#include "Capture.h"

#include "Formats.h"
#include "LinkHealth.h"
#include "RawRecordWriter.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>

namespace tl {

/// Sees what the decoder reports on its way to the sink; bytes it dropped between two samples make a
/// gap mark before the later one.
class Capture::Tap : public DecodeSink {
public:
    explicit Tap(Capture& capture) : capture_(capture) {}
    void onFrame(const std::uint8_t* frame, std::uint16_t length) override {
        // Set before the sink runs, so a sink that asks for the last frame length gets that of the
        // frame it is handed.
        capture_.lastFrameLength_ = length;
        beforeSample();
        capture_.sink_.onFrame(frame, length);
    }
    bool takesFrames() const override { return capture_.sink_.takesFrames(); }
    void onSample(std::span<const float> values) override {
        beforeSample();
        capture_.sink_.onSample(values);
    }
    void onTextLine(std::string_view line) override { capture_.sink_.onTextLine(line); }
    void onChannelName(int channel, std::string_view name) override { capture_.sink_.onChannelName(channel, name); }

    /// A new stream: the bytes dropped before its first sample lost nothing that was shown.
    void restart() { sampled_ = false; }

private:
    // Must run before the sample is handed on, so the gap mark lands ahead of it. Samples seen at
    // drop counts 0, 5 and 5 give one mark, before the second; however many bytes were lost in
    // between, they make a single mark.
    void beforeSample() {
        const std::uint64_t dropped = capture_.decoder_->counters().bytesDropped;
        if (sampled_ && dropped > dropped_)
            capture_.breakStream();
        dropped_ = dropped;
        sampled_ = true;
    }

    Capture& capture_;
    bool sampled_ = false;      ///< a sample of this stream went to the sink
    std::uint64_t dropped_ = 0; ///< the decoder's dropped bytes at that sample
};

// The tap has to exist before setFormat(), which restarts it.
Capture::Capture(DecodeSink& sink, QObject* parent) : QObject(parent), sink_(sink), tap_(std::make_unique<Tap>(*this)) {
    setFormat(formats().front().key);
}

Capture::~Capture() {
    close();
}

void Capture::setFormat(const std::string& key) {
    const FormatEntry* f = findFormat(key);
    const std::string chosen = f ? f->key : formats().front().key;
    if (decoder_ && chosen == format_)
        return; // the same format keeps its decoder and counters
    format_ = chosen;
    decoder_ = makeDecoder(format_);
    // The new decoder has its own counters, so the count remembered from the old one no longer
    // compares.
    tap_->restart();
    lastFrameLength_ = 0;
}

ByteLink::OpenResult Capture::open(std::unique_ptr<ByteLink> link) {
    close();
    if (!link)
        return {false, QStringLiteral("no link")};
    link_ = std::move(link);
    connect(link_.get(), &ByteLink::blockReceived, this, [this](const QByteArray& block, qint64 arrivalUs) {
        feed(reinterpret_cast<const std::uint8_t*>(block.constData()), static_cast<std::size_t>(block.size()),
             arrivalUs);
    });
    connect(link_.get(), &ByteLink::linkLost, this, &Capture::linkLost);
    connect(link_.get(), &ByteLink::interrupted, this, &Capture::restartStream);
    const ByteLink::OpenResult r = link_->open();
    // A failed opening leaves the decoder as it was, and the failed link stays in link_.
    if (r.ok) {
        decoder_->reset();
        tap_->restart();
    }
    return r;
}

void Capture::restartStream() {
    decoder_->reset();
    // After the reset, so bytes the decoder may count as dropped while resetting do not bring a
    // second mark on top of the one below.
    tap_->restart();
    breakStream();
}

void Capture::breakStream() {
    ++streamBreaks_;
    emit streamBroken();
}

void Capture::close() {
    if (link_)
        link_->close();
}

void Capture::feed(const std::uint8_t* data, std::size_t length, qint64 arrivalUs) {
    // Stored first because the sink may ask for the arrival time while the decoder is calling it.
    blockArrivalUs_ = arrivalUs;
    decoder_->feed(data, length, *tap_);
}

QString Capture::healthText(int rateWhenClosed) const {
    const DecodeCounters c = decoder_->counters();
    LinkStats s;
    s.framesAccepted = c.samples;
    s.bytesDropped = c.bytesDropped;
    s.resyncs = c.resyncs;
    s.blocks = c.blocks;
    // A closed serial port shows the rate chosen for the next opening; a network link has none.
    const bool ownRate = link_ && (link_->isOpen() || link_->lineRate() == 0);
    // With rateWhenClosed 9600, a serial link open at 115200 shows 115200 and 9600 once closed; a
    // link whose rate is 0 keeps 0 either way; no link at all gives 9600.
    const int rate = ownRate ? link_->lineRate() : rateWhenClosed;
    QString text = QString::fromStdString(linkHealthText(s, rate, lastFrameLength_));
    text += QLatin1Char('\n') + QCoreApplication::translate("tl::Capture", "数据缺口：%1 处").arg(streamBreaks_);
    if (link_)
        if (const QString own = link_->healthText(); !own.isEmpty())
            text += QLatin1Char('\n') + own;
    return text;
}

// An empty string means success.
QString Capture::startRecording(const QString& path) {
    if (!isOpen())
        return QStringLiteral("link not open");
    rawrec::Header header;
    header.baud = static_cast<std::uint32_t>(link_->lineRate());
    // Milliseconds scaled to microseconds: the last three digits are always zero.
    header.startUnixUs = QDateTime::currentMSecsSinceEpoch() * 1000;
    header.portName = link_->addressText().toStdString();
    auto writer = std::make_unique<RawRecordWriter>(QFile::encodeName(path).toStdString(), header);
    // Checked before the slot is touched, so a file that cannot be made leaves the slot as it was.
    if (!writer->ok())
        return QString::fromStdString(writer->error());
    link_->recording().start(std::move(writer));
    return {};
}

RecordingSlot::Summary Capture::stopRecording() {
    return link_ ? link_->recording().stop() : RecordingSlot::Summary{};
}

} // namespace tl
