// The frames-and-text format behind the decoder interface: frames become samples, text between them lines.

#include "FramedTextDecoder.h"
#include "DecoderTestSupport.h"
#include "EventSink.h"

#include <gtest/gtest.h>

namespace tl::test {
namespace {

// One call hands the decoder one block, so a test that calls this several times also checks that
// state carries over from block to block.
void feedBytes(StreamDecoder& decoder, const Bytes& bytes, DecodeSink& sink) {
    decoder.feed(bytes.data(), bytes.size(), sink);
}

// Adds no line end: the caller writes it, or leaves it out to get an unfinished line.
Bytes textBytes(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

TEST(FramedText, NumbersPrintedBetweenFramesAreTextNeverSamples) {
    FramedTextDecoder decoder;
    EventSink sink;
    // "7,8" has as many numbers as the frames around it have channels, so taking it for a sample
    // would show up as "7 8" in the events.
    const Bytes stream =
        concat({frameOf({1.0f, 2.0f}), frameOf({3.0f, 4.0f}), frameOf({5.0f, 6.0f}), textBytes("7,8\r\n"),
                frameOf({9.0f, 10.0f}), textBytes("boot ok\n"), frameOf({11.0f, 12.0f}), frameOf({13.0f, 14.0f}),
                frameOf({15.0f, 16.0f}), frameOf({17.0f, 18.0f}), frameOf({19.0f, 20.0f})});
    feedBytes(decoder, stream, sink);
    // Keeps six frames and two lines out of at most eleven events. The min matters: a plain resize
    // to 8 would pad a short list with empty strings and blur the failure.
    sink.events.resize(std::min<std::size_t>(sink.events.size(), 8)); // the last frames may wait for what follows
    EXPECT_EQ(sink.events,
              (std::vector<std::string>{"1 2", "3 4", "5 6", "text: 7,8", "9 10", "text: boot ok", "11 12", "13 14"}));
    const DecodeCounters c = decoder.counters();
    // A lower bound, because the counters cover the whole stream: of the nine frames sent, the
    // last three may or may not be out yet. Both lines come before those three, so their count is
    // exact.
    EXPECT_GE(c.samples, 6u);
    EXPECT_EQ(c.textLines, 2u);
    EXPECT_EQ(c.bytesDropped, 0u) << "the text bytes are text, not dropped";
    EXPECT_EQ(c.resyncs, 0u);
}

// A device that prints its last frames and "done" and then stops: nothing after the line shows that the frame
// before it ended there, the line itself does.
TEST(FramedText, TheLastFramesAndALineAfterThemAreShownWhenTheDeviceStops) {
    const Bytes five = concat({frameOf({1.0f, 1.5f}), frameOf({2.0f, 2.5f}), frameOf({3.0f, 3.5f}),
                               frameOf({4.0f, 4.5f}), frameOf({5.0f, 5.5f})});
    const std::vector<std::string> fiveShown{"1 1.5", "2 2.5", "3 3.5", "4 4.5", "5 5.5"};
    struct Row {
        const char* name;
        Bytes stream;
        std::vector<std::string> after; ///< what comes after the five frames
    };
    const Row rows[] = {
        {"frames, then a line", concat({five, textBytes("done\r\n")}), {"text: done"}},
        {"frames, a line, one more frame",
         concat({five, textBytes("done\r\n"), frameOf({6.0f, 6.5f})}),
         {"text: done", "6 6.5"}},
        {"frames, two lines", concat({five, textBytes("done\r\n"), textBytes("bye\n")}), {"text: done", "text: bye"}},
    };
    for (const Row& row : rows) {
        // A new decoder for each row, so nothing held back from one stream can reach the next.
        FramedTextDecoder decoder;
        EventSink sink;
        feedBytes(decoder, row.stream, sink);
        std::vector<std::string> want = fiveShown;
        want.insert(want.end(), row.after.begin(), row.after.end());
        // The whole list is compared, with no allowance for waiting frames: the line has to
        // release all five frames before it.
        EXPECT_EQ(sink.events, want) << row.name;
    }
}

TEST(FramedText, FramesOfMoreThanTenChannelsGiveTheFirstTen) {
    FramedTextDecoder decoder;
    EventSink sink;
    std::vector<float> twelve;
    for (int k = 1; k <= 12; ++k) {
        twelve.push_back(static_cast<float>(k));
    }
    // One frame alone, with nothing after it, must still give its sample; channels 11 and 12 are
    // left out and do not form a second one.
    feedBytes(decoder, frameOf(twelve), sink);
    EXPECT_EQ(sink.events, (std::vector<std::string>{"1 2 3 4 5 6 7 8 9 10"}));
}

TEST(FramedText, TextBeforeTheFirstFrameAndGarbageAreSeparated) {
    FramedTextDecoder decoder;
    EventSink sink;
    feedBytes(decoder, textBytes("Tracelynx demo v1\r\n> menu: 1 run, 2 stop\r\n"), sink);
    // None of these four bytes is printable or a line end, so they can't join a text line.
    feedBytes(decoder, Bytes{0x00, 0xFF, 0x13, 0x80}, sink);
    feedBytes(decoder, frameOf({1.5f}), sink);
    feedBytes(decoder, frameOf({2.5f}), sink);
    EXPECT_EQ(sink.events,
              (std::vector<std::string>{"text: Tracelynx demo v1", "text: > menu: 1 run, 2 stop", "1.5", "2.5"}));
    // Just the four garbage bytes count as dropped; the two lines and their line ends do not.
    EXPECT_EQ(decoder.counters().bytesDropped, 4u);
}

TEST(FramedText, ResetForgetsAHalfLine) {
    FramedTextDecoder decoder;
    EventSink sink;
    // Without a line end no event comes yet; if reset kept these bytes, the first line below would
    // read "half a line" instead of "ne".
    feedBytes(decoder, textBytes("half a li"), sink);
    decoder.reset();
    feedBytes(decoder, textBytes("ne\r\nwhole\r\n"), sink);
    EXPECT_EQ(sink.events, (std::vector<std::string>{"text: ne", "text: whole"}));
}

} // namespace
} // namespace tl::test
