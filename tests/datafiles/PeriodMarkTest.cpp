// The sample period in the CSV and TXT layouts: the word written after the header mark, read back,
// and invisible to a reader that knows only the marks.
#include "PeriodMark.h"
#include "ByteSink.h"
#include "ChannelSource.h"
#include "CsvDocument.h"
#include "FileNames.h"
#include "LayoutWriter.h"

#include <gtest/gtest.h>

#include <string>

namespace tl {
namespace {

TEST(PeriodMark, WrittenShortestAndReadBack) {
    // The number is written with as few digits as still give back the same double, so a third
    // needs sixteen digits and 0.001 needs three decimals. A period of zero or below yields no
    // mark at all.
    const struct {
        double seconds;
        const char* mark;
    } cases[] = {
        {0.001, "period=0.001s"},
        {0.0015, "period=0.0015s"},
        {1.0 / 3, "period=0.3333333333333333s"},
        {2e-7, "period=2e-07s"},
        {0, ""},
        {-1, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(periodMark(c.seconds), c.mark) << c.seconds;
        if (c.seconds > 0) {
            EXPECT_EQ(periodFromMark(std::string("Tracelynx ") + c.mark), c.seconds) << "exactly the same double";
        }
    }
}

TEST(PeriodMark, OnlyAWordOfItsOwnWithAPositiveNumberCounts) {
    // Zero stands for no period found. The word must begin the text or follow a space or
    // semicolon, end in the unit s, and hold a finite number above zero. A bad mark does not end
    // the search: after "period=xs" the later "period=3s" is still found.
    const struct {
        const char* text;
        double seconds;
    } cases[] = {
        {"Tracelynx", 0},
        {"Tracelynx period=0.002s", 0.002},
        {"Tracelynx;period=0.002s", 0.002},
        {"2024-1-5 09:07  ### Generated ###  period=0.5s", 0.5},
        {"Tracelynx period=0.002", 0}, // no unit
        {"Tracelynx period=abc s", 0},
        {"Tracelynx period=-1s", 0},
        {"Tracelynx period=0s", 0},
        {"Tracelynx period=infs", 0},
        {"Tracelynx myperiod=1s", 0},         // not a word of its own
        {"Tracelynx period=xs period=3s", 3}, // the first good one
        {"period=1e-3s", 0.001},
    };
    for (const auto& c : cases)
        EXPECT_EQ(periodFromMark(c.text), c.seconds) << c.text;
}

// Two channels of three samples, where only the period varies. The value 0.1f shows up in the
// files as 0.100000001490116, the fifteen digits of its single-precision value.
VectorChannelSource sampled(double period) {
    VectorChannelSource s;
    s.channels[0] = {1.5f, 2.0f, -0.25f};
    s.channels[1] = {0.0f, 0.1f, 3.0f};
    s.period = period;
    return s;
}

TEST(PeriodMark, CsvCarriesItInTheFirstCellWithTheSameColumns) {
    StringSink with, without;
    ASSERT_TRUE(writeCsv(sampled(0.001), with));
    ASSERT_TRUE(writeCsv(sampled(0), without));
    // A semicolon joins the mark to the header word. A comma would open a new cell and shift the
    // sample numbers by one column.
    EXPECT_EQ(with.text, "Tracelynx;period=0.001s,1,2,3\r\nCH1:,1.5,2,-0.25\r\nCH2:,0,0.100000001490116,3\r\n");
    EXPECT_EQ(without.text, "Tracelynx,1,2,3\r\nCH1:,1.5,2,-0.25\r\nCH2:,0,0.100000001490116,3\r\n")
        << "no period, no change";

    // What a reader of the marks alone sees is the same table.
    CsvDocument a, b;
    a.setBytes(with.text);
    b.setBytes(without.text);
    EXPECT_TRUE(a.headerMarked());
    EXPECT_EQ(a.columns(), b.columns());
    EXPECT_EQ(a.lineCount(), b.lineCount());
    // The comparison starts at row 1 because the first header cell is meant to differ; it is
    // checked separately below.
    for (std::size_t row = 1; row < a.lineCount(); ++row)
        for (std::size_t col = 0; col < a.columns(); ++col)
            EXPECT_EQ(a.field(row, col), b.field(row, col)) << row << "," << col;
    EXPECT_EQ(a.field(0, 0), "Tracelynx;period=0.001s") << "one cell: the header's other cells stay in place";
    EXPECT_EQ(a.field(0, 1), "1");
    EXPECT_EQ(periodFromMark(a.field(0, 0)), 0.001);
    EXPECT_EQ(periodFromMark(b.field(0, 0)), 0);
}

TEST(PeriodMark, TxtCarriesItAtTheEndOfTheHeaderLine) {
    StringSink with, without;
    // A fixed time makes both header lines identical, so the mark is the only difference between
    // the two texts.
    const LocalMinute t{2024, 1, 5, 9, 7};
    ASSERT_TRUE(writeTxt(sampled(0.0015), t, with));
    ASSERT_TRUE(writeTxt(sampled(0), t, without));
    const std::string header = txtHeaderLine(t);
    ASSERT_EQ(with.text.substr(0, header.size()), header);
    // Comparing everything after the header proves two things at once: the mark follows after two
    // spaces, and the rest of the file is unchanged.
    EXPECT_EQ(with.text.substr(header.size()), "  period=0.0015s" + without.text.substr(header.size()));
    EXPECT_EQ(periodFromMark(with.text.substr(0, with.text.find('\r'))), 0.0015);
}

} // namespace
} // namespace tl
