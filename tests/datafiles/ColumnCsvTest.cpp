// The column CSV layout: written byte for byte, read back, and what the reader refuses or stops at.
#include "ColumnCsv.h"
#include "ByteSink.h"
#include "ChannelSource.h"
#include "LayoutWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace tl {
namespace {

// Turns channels into column CSV text in memory and back. columnsOf writes a source through a
// StringSink and returns the text, which the tests compare with literal bytes or hand to the
// reader. The reader fills a second source and its titles and returns a result that tells a
// refused layout, where nothing is read, from a bad cell, where the rows before it are kept.
// Channels are numbered from 1 in the text and in that result, but from 0 in the arrays.
std::string columnsOf(const ChannelSource& s, const columncsv::Titles& titles = {}) {
    StringSink sink;
    EXPECT_TRUE(columncsv::write(s, titles, sink));
    return sink.text;
}

TEST(ColumnCsv, WrittenByteForByte) {
    struct Case {
        const char* what;
        VectorChannelSource source;
        columncsv::Titles titles;
        const char* text;
    };
    VectorChannelSource two;
    // Channel index 1 stays empty, so the header goes from CH1 to CH3: a column keeps its
    // channel's number. 0.1f is written as 0.100000001490116, the float's own value to 15 digits.
    two.channels[0] = {1.5f, 2.0f, -0.25f};
    two.channels[2] = {0.0f, 0.1f, 3.0f};
    VectorChannelSource ragged;
    // The longest channel sets the row count, here 3; shorter ones leave their later cells empty,
    // commas included.
    ragged.channels[0] = {1, 2, 3};
    ragged.channels[1] = {4};
    ragged.channels[9] = {NAN, INFINITY};
    columncsv::Titles named;
    named[0] = "temp_in";
    named[2] = "a, \"b\" c";
    const Case cases[] = {
        {"default titles, an empty channel left out",
         two,
         {},
         "index,CH1,CH3\r\n1,1.5,0\r\n2,2,0.100000001490116\r\n3,-0.25,3\r\n"},
        {"titles quoted only when they would split", two, named,
         "index,temp_in,\"a, \"\"b\"\" c\"\r\n1,1.5,0\r\n2,2,0.100000001490116\r\n3,-0.25,3\r\n"},
        {"short channels leave empty cells", ragged, {}, "index,CH1,CH2,CH10\r\n1,1,4,NAN\r\n2,2,,INF\r\n3,3,,\r\n"},
        {"nothing to write", VectorChannelSource{}, {}, "index\r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(columnsOf(c.source, c.titles), c.text) << c.what;
}

TEST(ColumnCsv, LongCapturesComeBackInOrder) {
    // More rows than one formatted block and one wave of blocks, so block order is checked.
    VectorChannelSource s;
    // Channel k is k values short, so the last rows end in empty cells and the final one holds a
    // CH1 value alone. The values are multiples of one half below 1,500,000, which a float holds
    // exactly, so the comparison can ask for equality.
    for (int k = 0; k < 10; ++k)
        for (int i = 0; i < 300'000 - k; ++i)
            s.channels[static_cast<std::size_t>(k)].push_back(static_cast<float>(i * 10 + k) * 0.5f);
    columncsv::Titles titles;
    titles[4] = "motor speed";
    VectorChannelSource back;
    columncsv::Titles backTitles;
    const columncsv::ReadResult r = columncsv::read(columnsOf(s, titles), back, backTitles);
    EXPECT_EQ(r.refusal, "");
    EXPECT_FALSE(r.badCell);
    EXPECT_EQ(r.channels, 10u);
    EXPECT_EQ(backTitles[4], "motor speed");
    // A channel written without a title comes back with its default one.
    EXPECT_EQ(backTitles[0], "CH1");
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(back.channels[static_cast<std::size_t>(k)], s.channels[static_cast<std::size_t>(k)]) << k;
}

TEST(ColumnCsv, ReaderTable) {
    // badChannel and badSample count from 1, with the index column not counted; both are 0 when
    // there is no bad cell.
    struct Case {
        const char* text;
        std::vector<std::vector<float>> channels; // channels 1.. as read
        bool badCell;
        std::size_t badChannel, badSample;
        bool refused;
    };
    // In "2,3,x" the x is channel 2, sample 2; the 3 beside it is not kept and the row after it is
    // not read. In the next row of the table, a ended at its empty cell in row 2, so the 7 in row
    // 3 is the bad cell, channel 1, sample 3, while b keeps 2 and 4.
    const Case cases[] = {
        {"index,a,b\r\n1,1,2\r\n2,3,4\r\n", {{1, 3}, {2, 4}}, false, 0, 0, false},
        {"INDEX;x\n", {}, false, 0, 0, true}, // not the layout
        {"Tracelynx,1,2\r\nCH1:,1,2\r\n", {}, false, 0, 0, true},
        {"index\r\n1\r\n", {}, false, 0, 0, true},                                     // no channel named
        {"Index,a\n1,5\n\n2,6\n\n", {{5, 6}}, false, 0, 0, false},                     // LF only, blank lines skipped
        {"index,a,b\r\n1,1,2\r\n2,3,x\r\n3,5,6\r\n", {{1}, {2}}, true, 2, 2, false},   // a bad row adds nothing
        {"index,a,b\r\n1,1,2\r\n2,,4\r\n3,7,5\r\n", {{1}, {2, 4}}, true, 1, 3, false}, // a value after the end
        {"index,a,b\r\n1,1\r\n2,3\r\n", {{1, 3}, {}}, false, 0, 0, false},             // missing cells end it
        {"\"index\",\"a b\"\r\n\"1\",\"-2.5E3\"\r\n", {{-2500}}, false, 0, 0, false},  // quoted everything
    };
    for (const Case& c : cases) {
        VectorChannelSource out;
        columncsv::Titles titles;
        const columncsv::ReadResult r = columncsv::read(c.text, out, titles);
        EXPECT_EQ(!r.refusal.empty(), c.refused) << c.text;
        EXPECT_EQ(r.badCell, c.badCell) << c.text;
        EXPECT_EQ(r.badChannel, c.badChannel) << c.text;
        EXPECT_EQ(r.badSample, c.badSample) << c.text;
        // Checks all ten channels, so a value that strays into an unnamed one is noticed too.
        for (std::size_t k = 0; k < 10; ++k)
            EXPECT_EQ(out.channels[k], k < c.channels.size() ? c.channels[k] : std::vector<float>{})
                << c.text << " channel " << k + 1;
    }
}

// The first field decides, whatever its letter case, outer blanks or quotes, but it must match as
// a whole: "indexes" does not.
TEST(ColumnCsv, HeaderTellsTheLayoutsApart) {
    EXPECT_TRUE(columncsv::isHeader("index,CH1"));
    EXPECT_TRUE(columncsv::isHeader("  Index , a"));
    EXPECT_TRUE(columncsv::isHeader("\"INDEX\""));
    EXPECT_FALSE(columncsv::isHeader("Tracelynx,1,2"));
    EXPECT_FALSE(columncsv::isHeader("indexes,a"));
    EXPECT_FALSE(columncsv::isHeader(""));
}

} // namespace
} // namespace tl
