// Text lines into samples, channel names and console text, every rule as a table row; each row is fed whole,
// byte by byte and in random pieces, which must all give the same events.

#include "TextLineDecoder.h"
#include "EventSink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <random>
#include <string>
#include <vector>

namespace tl::test {
namespace {

using Events = std::vector<std::string>;

// Checks the text line decoder through the events it leaves in an EventSink. A table row pairs an
// input with the events wanted for it. decodeInPieces builds a new decoder and sink for a run,
// cuts the input into blocks and hands back what the sink recorded, so no state passes from one
// run to the next. The tests after the table drive a decoder directly, since counters, the length
// limit and reset need more than an input and its events.
struct Row {
    const char* name;
    std::string input;
    Events want;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it, a
// failure would show the raw bytes of the Row.
void PrintTo(const Row& r, std::ostream* os) {
    *os << r.name;
}

// A maxPiece of 0 hands over the whole input at once, 1 gives single bytes because rng() % 1 is 0,
// and 7 gives pieces of 1 to 7 bytes. The same seed gives the same cuts, so a failing run can be
// repeated.
Events decodeInPieces(const std::string& input, std::size_t maxPiece, std::uint32_t seed) {
    TextLineDecoder decoder;
    EventSink sink;
    std::mt19937 rng(seed);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(input.data());
    for (std::size_t at = 0; at < input.size();) {
        // The outer min shortens the last piece: with 3 bytes left and a draw of 6, n is 3. n is
        // at least 1, so the loop ends.
        const std::size_t n =
            std::min<std::size_t>(maxPiece == 0 ? input.size() : 1 + rng() % maxPiece, input.size() - at);
        decoder.feed(bytes + at, n, sink);
        at += n;
    }
    return sink.events;
}

class Lines : public ::testing::TestWithParam<Row> {};

TEST_P(Lines, GiveTheseEventsHoweverTheBlocksAreCut) {
    const Row& r = GetParam();
    EXPECT_EQ(decodeInPieces(r.input, 0, 0), r.want) << "whole";
    EXPECT_EQ(decodeInPieces(r.input, 1, 0), r.want) << "byte by byte";
    for (std::uint32_t seed = 1; seed <= 5; ++seed) {
        EXPECT_EQ(decodeInPieces(r.input, 7, seed), r.want) << "pieces, seed " << seed;
    }
}

// Sample events are values joined by blanks, and a "name" event comes before the first sample that
// uses it. Held values explain the short pair lines: after "a:1,b:2", the line "b:5" gives "1 5"
// and "a:7" then gives "7 5". A round of > lines becomes a sample when a name in it comes again or
// another kind of line arrives, so a round still open at the end of the input leaves none, as with
// the last ">x:7".
const Row kRows[] = {
    // Numbers: separators, line ends, C notation.
    {"Commas", "1,2,3\n", {"1 2 3"}},
    {"BlanksTabsSemicolons", "1 2\t3;4\n", {"1 2 3 4"}},
    {"SeparatorRunsAndEdges", " ,1, \t2;;3 ,\n", {"1 2 3"}},
    {"LineEnds", "1\r2\n3\r\n4\n\r5\r\n", {"1", "2", "3", "4", "5"}},
    {"EmptyLinesAreNothing", "\r\n\n  \r\n,;\n7\n", {"7"}},
    {"CNotation", "-1.5e-3 +0.25 .5 1. 1E3 -0\n", {"-0.0015 0.25 0.5 1 1000 -0"}},
    {"NanAndInfinity", "nan -inf inf NaN -nan infinity\n", {"nan -inf inf nan -nan inf"}},
    {"BeyondFloatRangeIsInfinity", "1e39 -1e39 1e-50\n", {"inf -inf 0"}},
    {"ElevenValuesKeepTen", "1,2,3,4,5,6,7,8,9,10,11,12\n", {"1 2 3 4 5 6 7 8 9 10"}},
    {"EachLineItsOwnWidth", "1\n1 2 3\n4 5\n", {"1", "1 2 3", "4 5"}},
    {"NoLineEndYetNoSample", "1,2\n3,4", {"1 2"}},
    // Text: anything that is not a number or a pair.
    {"WordIsText", "boot ok\n1,2\n", {"text: boot ok", "1 2"}},
    {"NumberWithUnitIsText", "12V 3\n", {"text: 12V 3"}},
    {"CommaDecimalIsTwoNumbers", "1,5\n", {"1 5"}},
    {"HexIsText", "0x10\n", {"text: 0x10"}},
    {"LoneSignIsText", "- 1\n+\n", {"text: - 1", "text: +"}},
    {"TextKeepsItsBlanks", "  assert failed: x > 0 \r\n", {"text:   assert failed: x > 0 "}},
    {"Utf8Text",
     "T \xC2\xB0"
     "C ok\n",
     {"text: T \xC2\xB0"
      "C ok"}},
    {"BinaryLineIsDropped", "\x24\x01\x02\xFF\x29\n3\n", {"3"}},
    // name:value pairs.
    {"PairsNameChannels", "temp:21.5,rpm:1200\n", {"name 1 temp", "name 2 rpm", "21.5 1200"}},
    {"PairsBlankSeparated", "temp:21.5 rpm:1200\n", {"name 1 temp", "name 2 rpm", "21.5 1200"}},
    {"PairWithBlankAfterColon", "temp: 21.5 rpm: 3\n", {"name 1 temp", "name 2 rpm", "21.5 3"}},
    {"MissingValueHolds", "a:1,b:2\nb:5\na:7\n", {"name 1 a", "name 2 b", "1 2", "1 5", "7 5"}},
    {"OrderFirstSeenNotOrderOnLine", "b:1\na:2,b:3\n", {"name 1 b", "1", "name 2 a", "3 2"}},
    {"PairThenNumberIsText", "a:1 2\n", {"text: a:1 2"}},
    {"NumberThenPairIsText", "2 a:1\n", {"text: 2 a:1"}},
    {"PairWithWordValueIsText", "state:idle\n", {"text: state:idle"}},
    {"TextLineSetsNoName", "a:1 b:x\nc:2\n", {"text: a:1 b:x", "name 1 c", "2"}},
    {"ElevenNamesKeepTen",
     "a:1 b:2 c:3 d:4 e:5 f:6 g:7 h:8 i:9 j:10 k:11\n",
     {"name 1 a", "name 2 b", "name 3 c", "name 4 d", "name 5 e", "name 6 f", "name 7 g", "name 8 h", "name 9 i",
      "name 10 j", "1 2 3 4 5 6 7 8 9 10"}},
    // >name:value lines, one channel per line.
    {"RoundsCompleteWhenANameComesAgain",
     ">x:1\n>y:2\n>z:3\n>x:4\n>y:5\n>z:6\n>x:7\n",
     {"name 1 x", "name 2 y", "name 3 z", "1 2 3", "4 5 6"}},
    {"RoundMissingAChannelHoldsIt", ">x:1\n>y:2\n>x:3\n>x:4\n", {"name 1 x", "name 2 y", "1 2", "3 2"}},
    {"RoundWithBlanks", "> x : -2.5 \n>x:1\n", {"name 1 x", "-2.5"}},
    {"RoundWithoutNumberIsText", ">x:on\n>:1\n>x\n", {"text: >x:on", "text: >:1", "text: >x"}},
    {"RoundIsClosedByANumberLine", ">x:1\n>y:2\n9 9\n", {"name 1 x", "name 2 y", "1 2", "9 9"}},
    {"RoundAndPairsShareNames", ">x:1\nx:2,y:3\n", {"name 1 x", "1", "name 2 y", "2 3"}},
};

// The row's name becomes part of the test's name, so it must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Rules, Lines, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& p) { return p.param.name; });

TEST(Lines, NumbersIgnoreTheLocale) {
    // A comma-decimal locale must not change what "1.5" means (strtod would read 1 there).
    const char* chosen = std::setlocale(LC_ALL, "de_DE.UTF-8");
    // setlocale returns null and changes nothing when the machine lacks the locale, so a second
    // name is tried.
    if (chosen == nullptr) {
        chosen = std::setlocale(LC_ALL, "C.UTF-8");
    }
    EXPECT_EQ(decodeInPieces("1.5;2.25\n", 0, 0), (Events{"1.5 2.25"}));
    // The locale belongs to the whole process; "C" is the one a program starts with, so later
    // tests meet the usual state.
    std::setlocale(LC_ALL, "C");
}

TEST(Counters, IgnoredValuesCutLinesTextAndDroppedBytes) {
    TextLineDecoder decoder;
    EventSink sink;
    // Samples come from the first line, the "4" and the pair line. The four ignored values are 11
    // and 12 on the first line and k and l among the pairs. With a 4096-byte limit, the long line
    // loses 904 bytes, and the last line adds its 2 binary bytes, its line end not counted.
    const std::string input = "1,2,3,4,5,6,7,8,9,10,11,12\nboot\n" + std::string(5000, '7') + "\n4\n" +
                              "a:1 b:2 c:3 d:4 e:5 f:6 g:7 h:8 i:9 j:10 k:11 l:12\n\x01\x02\n";
    decoder.feed(reinterpret_cast<const std::uint8_t*>(input.data()), input.size(), sink);
    const DecodeCounters c = decoder.counters();
    EXPECT_EQ(c.samples, 3u);
    EXPECT_EQ(c.textLines, 2u); // "boot" and the first 4 KiB of the long line
    EXPECT_EQ(c.blocks, 1u);
    EXPECT_EQ(c.bytesDropped, 5000u - TextLineDecoder::kMaxLine + 2u);
    EXPECT_EQ(decoder.textCounters().valuesIgnored, 4u);
    EXPECT_EQ(decoder.textCounters().linesCut, 1u);
    ASSERT_EQ(sink.textLines.size(), 2u);
    EXPECT_EQ(sink.textLines[1], std::string(TextLineDecoder::kMaxLine, '7'));
    ASSERT_GE(sink.events.size(), 3u);
    EXPECT_EQ(sink.events[3], "4") << "the line after the cut one is read whole";
}

TEST(Counters, ALineOfExactly4KiBIsNotCut) {
    std::string line;
    // Fills the line two characters at a time up to the limit; the resize pads with a blank should
    // the limit be odd. The line end added later does not count towards the length.
    while (line.size() + 2 <= TextLineDecoder::kMaxLine) {
        line += "1 ";
    }
    line.resize(TextLineDecoder::kMaxLine, ' ');
    TextLineDecoder decoder;
    EventSink sink;
    const std::string input = line + "\n";
    // Single bytes make the unfinished line grow inside the decoder right up to the limit.
    for (char c : input) {
        decoder.feed(reinterpret_cast<const std::uint8_t*>(&c), 1, sink);
    }
    EXPECT_EQ(decoder.textCounters().linesCut, 0u);
    EXPECT_EQ(sink.events, (Events{"1 1 1 1 1 1 1 1 1 1"}));
}

TEST(Reset, ForgetsThePartialLineNamesAndTheOpenRound) {
    TextLineDecoder decoder;
    EventSink sink;
    // "a:1" gives a name and a sample, ">b:2" gives a name and opens a round, and "3,4" has no
    // line end yet.
    const std::string before = "a:1\n>b:2\n3,4";
    decoder.feed(reinterpret_cast<const std::uint8_t*>(before.data()), before.size(), sink);
    decoder.reset();
    const std::string after = "5\nc:6\n";
    decoder.feed(reinterpret_cast<const std::uint8_t*>(after.data()), after.size(), sink);
    // No "1 2" appears because the round was thrown away, "5" is not joined to "3,4", and c takes
    // channel 1 again. The 3 dropped bytes are the unfinished "3,4", counted in a counter that is
    // still readable after the reset.
    EXPECT_EQ(sink.events, (Events{"name 1 a", "1", "name 2 b", "5", "name 1 c", "6"}));
    EXPECT_EQ(decoder.counters().bytesDropped, 3u);
}

} // namespace
} // namespace tl::test
