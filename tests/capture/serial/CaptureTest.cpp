// A capture over a real pseudo-terminal: link, decoder and raw recording together, no widgets.
#include "Capture.h"
#include "FrameBytes.h"
#include "PtyMaster.h"
#include "RawRecordReader.h"
#include "SerialErrorText.h"
#include "SerialLink.h"

#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

namespace tl {
namespace {

using test::PtyMaster;

// The span is only a view of the values, so each sample is copied before the call returns.
struct Collected : DecodeSink {
    std::vector<std::vector<float>> samples;
    void onSample(std::span<const float> v) override { samples.emplace_back(v.begin(), v.end()); }
};

// Frame i carries the values i and -i, so a sample tells which frame it came from: frames(10, 2)
// gives (10, -10) and (11, -11). Adjoining ranges join into one unbroken stream.
QByteArray frames(int from, int count) {
    QByteArray all;
    for (int i = from; i < from + count; ++i) {
        const auto f = makeFrame({float(i), float(-i)});
        all.append(reinterpret_cast<const char*>(f.data()), qsizetype(f.size()));
    }
    return all;
}

// The description and the recording's header are checked against this baud rate further down.
std::unique_ptr<ByteLink> serial(const QString& path) {
    return std::make_unique<SerialLink>(path, 115200);
}

TEST(Capture, FramesFromAPtyReachTheSinkAsSamplesAndTheHealthTextCountsThem) {
    PtyMaster pty;
    ASSERT_TRUE(pty.valid());
    Collected got;
    Capture capture(got);
    ASSERT_TRUE(capture.open(serial(pty.slavePath())).ok);
    ASSERT_TRUE(pty.write(frames(0, 200)));
    // The wait runs the event loop, which is what lets the link hand its blocks to the capture.
    ASSERT_TRUE(QTest::qWaitFor([&] { return got.samples.size() == 200; }, 10000)) << got.samples.size();
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(got.samples[std::size_t(i)], (std::vector<float>{float(i), float(-i)}));
    EXPECT_EQ(capture.counters().samples, 200u);
    EXPECT_EQ(capture.counters().bytesDropped, 0u);
    EXPECT_EQ(capture.lastFrameLength(), 10);
    EXPECT_EQ(capture.link()->description(), pty.slavePath() + QStringLiteral(" 115200"));
    EXPECT_TRUE(capture.healthText().contains(QStringLiteral("200"))) << capture.healthText().toStdString();
}

TEST(Capture, BytesDroppedBetweenSamplesBreakTheStreamBeforeTheNextSample) {
    struct Case {
        const char* name;
        QByteArray stream;
        std::vector<std::size_t> breaks; ///< samples delivered when each break came
    };
    // Frame 10 is spoilt, so its sample never comes and the stream goes on with frame 11; the
    // break is expected after the ten samples 0 to 9.
    QByteArray damaged = frames(10, 1);
    damaged.remove(3, 1); // a byte lost on the line
    // A break is expected only between samples: bytes dropped before the first one give none. In
    // the last row 5 samples come before the first garbage and 10 more before the second, hence
    // breaks at 5 and 15.
    const Case cases[] = {
        {"clean", frames(0, 20), {}},
        {"a partial frame before the first one", frames(0, 1).mid(4) + frames(0, 20), {}},
        {"garbage between frames", frames(0, 10) + QByteArray(7, char(0x5a)) + frames(10, 10), {10}},
        {"a damaged frame", frames(0, 10) + damaged + frames(11, 9), {10}},
        {"garbage twice",
         frames(0, 5) + QByteArray(9, char(0x01)) + frames(5, 10) + QByteArray(9, char(0x01)) + frames(15, 5),
         {5, 15}},
    };
    for (const Case& c : cases) {
        Collected got;
        Capture capture(got);
        capture.setFormat("frames");
        std::vector<std::size_t> breaks;
        // The slot runs inside feed(), so it notes how many samples had arrived at that moment. A
        // break signalled after the next sample would show as 11 instead of 10.
        QObject::connect(&capture, &Capture::streamBroken, [&] { breaks.push_back(got.samples.size()); });
        // block by block as a link cuts them, 13 bytes each
        for (qsizetype at = 0; at < c.stream.size(); at += 13) {
            // mid() returns only what is left at the end, so the last block may be shorter.
            const QByteArray block = c.stream.mid(at, 13);
            capture.feed(reinterpret_cast<const std::uint8_t*>(block.constData()), std::size_t(block.size()));
        }
        EXPECT_EQ(breaks, c.breaks) << c.name << ", " << got.samples.size() << " samples";
    }
}

// What a closed stream left half-done must not meet the next stream: each row's rest joined to its next
// stream would decode differently (a resynchronisation over the half frame, a number run on into the next).
struct ReopenRow {
    const char* name;
    const char* format;
    QByteArray first;              ///< a whole first stream
    QByteArray rest;               ///< then a cut-off piece, before the link closes
    QByteArray second;             ///< the stream after the reopen
    std::vector<float> firstAfter; ///< its first sample
    std::size_t samples;           ///< samples of both streams
};

// GoogleTest finds this by the argument's type and prints the row's name instead of its raw bytes.
void PrintTo(const ReopenRow& r, std::ostream* os) {
    *os << r.name;
}

class CaptureReopen : public ::testing::TestWithParam<ReopenRow> {};

TEST_P(CaptureReopen, StartsTheDecoderAfreshAndKeepsTheCounters) {
    const ReopenRow& r = GetParam();
    PtyMaster pty;
    Collected got;
    Capture capture(got);
    capture.setFormat(r.format);
    ASSERT_TRUE(capture.open(serial(pty.slavePath())).ok);
    ASSERT_TRUE(pty.write(r.first));
    // Every row's second stream must hold 20 samples, for this takes the rest as the first
    // stream's: 40 - 20 = 20.
    const std::size_t firstSamples = r.samples - 20;
    ASSERT_TRUE(QTest::qWaitFor([&] { return got.samples.size() == firstSamples; }, 10000)) << got.samples.size();
    ASSERT_TRUE(pty.write(r.rest));
    // The cut-off piece makes no sample to wait for, so a fixed time lets it reach the decoder
    // before the link closes. Closed too early, the test would pass without a half-done stream.
    QTest::qWait(100);
    // Taken after the cut-off piece and before the close, so that the later comparison covers the
    // reopening alone.
    const std::uint64_t resyncs = capture.counters().resyncs;
    capture.close();
    ASSERT_TRUE(capture.open(serial(pty.slavePath())).ok);
    ASSERT_TRUE(pty.write(r.second));
    // The wait accepts too many samples, and the pause after it gives surplus ones time to arrive;
    // the exact count is checked only then.
    ASSERT_TRUE(QTest::qWaitFor([&] { return got.samples.size() >= r.samples; }, 10000)) << got.samples.size();
    QTest::qWait(50);
    EXPECT_EQ(got.samples.size(), r.samples);
    // Sample 20 is the first one after the reopen. Had the text row's "12" been kept, it would run
    // on into "100,-100" and give 12100 instead of 100.
    EXPECT_EQ(got.samples[firstSamples], r.firstAfter) << "the rest of the closed stream was forgotten";
    EXPECT_EQ(capture.counters().samples, r.samples) << "counters stay over a reopen";
    EXPECT_EQ(capture.counters().resyncs, resyncs) << "a new stream is hunted, not resynchronised into";
}

// Text counterpart of frames() with the same values: i = 100 becomes "100,-100" and a line end.
QByteArray numberLines(int from, int count) {
    QByteArray all;
    for (int i = from; i < from + count; ++i)
        all += QByteArray::number(i) + ',' + QByteArray::number(-i) + "\r\n";
    return all;
}

// The cut-off pieces are incomplete on purpose: five bytes of a frame, or a number without its
// line end.
const ReopenRow kReopenRows[] = {
    {"HalfAFrame", "frames", frames(0, 20), frames(0, 1).left(5), frames(100, 20), {100.f, -100.f}, 40},
    {"HalfAFrameAuto", "auto", frames(0, 20), frames(0, 1).left(5), frames(100, 20), {100.f, -100.f}, 40},
    {"HalfANumberLine", "text", numberLines(0, 20), "12", numberLines(100, 20), {100.f, -100.f}, 40},
    // Auto chooses again: a device that printed frames may print text after a reconnect.
    {"FramesThenTextAuto", "auto", frames(0, 20), frames(0, 1).left(5), numberLines(100, 20), {100.f, -100.f}, 40},
};

// GoogleTest allows only letters, digits and underscores in these names, and each must be unique;
// keep to that in new rows.
INSTANTIATE_TEST_SUITE_P(Formats, CaptureReopen, ::testing::ValuesIn(kReopenRows),
                         [](const ::testing::TestParamInfo<ReopenRow>& p) { return std::string(p.param.name); });

TEST(Capture, ALostLinkIsReportedOnceAndTheCaptureIsClosed) {
    auto pty = std::make_unique<PtyMaster>();
    Collected got;
    Capture capture(got);
    QStringList lost;
    QObject::connect(&capture, &Capture::linkLost, [&](const QString& why) { lost << why; });
    ASSERT_TRUE(capture.open(serial(pty->slavePath())).ok);
    pty->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !lost.isEmpty(); }, 10000));
    // The loop runs on after the first report, so that a second one would land in the list and
    // fail the comparison.
    QTest::qWait(100);
    EXPECT_EQ(lost, QStringList{SerialErrorText::portLost()});
    EXPECT_FALSE(capture.isOpen());
}

TEST(Capture, TheRawRecordingHoldsEveryBlockTheLinkReceived) {
    QTemporaryDir dir;
    PtyMaster pty;
    Collected got;
    Capture capture(got);
    // startRecording() returns an error text, and an empty one means that the recording runs.
    EXPECT_FALSE(capture.startRecording(dir.filePath(QStringLiteral("closed.tlraw"))).isEmpty())
        << "nothing to record while the link is closed";
    ASSERT_TRUE(capture.open(serial(pty.slavePath())).ok);
    const QString path = dir.filePath(QStringLiteral("a.tlraw"));
    ASSERT_EQ(capture.startRecording(path), QString());
    EXPECT_TRUE(capture.recording());
    // The boot text is no frame and gives no sample, yet the recording must hold it, since it
    // keeps the received bytes and not the decoded ones.
    const QByteArray sent = frames(0, 50) + QByteArray("boot ok\r\n") + frames(50, 50);
    ASSERT_TRUE(pty.write(sent));
    // 99 of the 100 samples are enough, so the wait still ends if the text in the middle costs a
    // frame. The pause afterwards lets the last bytes come in before the recording stops.
    ASSERT_TRUE(QTest::qWaitFor([&] { return got.samples.size() >= 99; }, 10000)) << got.samples.size();
    QTest::qWait(100);
    const RecordingSlot::Summary s = capture.stopRecording();
    ASSERT_TRUE(s.ok) << s.error;
    EXPECT_EQ(s.bytes, std::uint64_t(sent.size()));

    RawRecordReader reader(path.toStdString());
    EXPECT_EQ(reader.header().baud, 115200u);
    EXPECT_EQ(QString::fromStdString(reader.header().portName), pty.slavePath());
    QByteArray recorded;
    RawRecordReader::Record r;
    // The bytes are joined before they are compared, because where the link cuts its blocks
    // depends on timing.
    while (reader.next(r) == RawRecordReader::Status::Ok)
        recorded.append(reinterpret_cast<const char*>(r.bytes.data()), qsizetype(r.bytes.size()));
    EXPECT_EQ(recorded, sent);
}

// A null link is refused through the result, with a text to show, and leaves the capture closed.
TEST(Capture, WithoutALinkNothingOpens) {
    Collected got;
    Capture capture(got);
    const ByteLink::OpenResult r = capture.open(nullptr);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.errorText.isEmpty());
    EXPECT_FALSE(capture.isOpen());
}

} // namespace
} // namespace tl
