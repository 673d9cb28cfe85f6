// Reading CSV channel files: encodings, line ends, field rules, numbers and hostile files.
#include "CsvDocument.h"
#include "CsvFields.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <unistd.h>
#include <vector>

namespace tl {
namespace {

namespace fs = std::filesystem;

// Reads CSV bytes into a CsvDocument, from memory through docOf or from a temporary file through
// readFile, and checks lines, fields and numbers. Three ways to reach a cell are compared: field
// by row and column, a RowCursor started at a column, and a FieldReader that walks one line in
// order. fieldsOf gathers a row with the first of these, bounded by fieldCount. Turning a cell's
// text into a float is a separate step, parseNumber, which returns no value for text it refuses.
std::vector<std::string> fieldsOf(const CsvDocument& d, std::size_t row) {
    std::vector<std::string> out;
    for (std::size_t c = 0; c < d.fieldCount(row); ++c)
        out.emplace_back(d.field(row, c));
    return out;
}

// Lets the line and field rules be tested without a file on disk.
CsvDocument docOf(std::string bytes) {
    CsvDocument d;
    d.setBytes(std::move(bytes));
    return d;
}

// Puts the byte order mark first and widens each character with a zero byte, so it suits ASCII
// input alone: 'C', 0x43, becomes 43 00 in little endian and 00 43 in big endian.
std::string utf16(const std::string& ascii, bool bigEndian) {
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char c : ascii) {
        out.push_back(bigEndian ? '\0' : c);
        out.push_back(bigEndian ? c : '\0');
    }
    return out;
}

struct LineCase {
    const char* name;
    std::string bytes;
    std::size_t lines;
    bool marked;
    std::size_t columns;
};

TEST(CsvRead, LinesMarksAndColumns) {
    const std::string two = "Tracelynx,1,2\r\nCH1:,1,2";
    // The column count comes from the first line and counts its commas even inside quotes, so
    // Tracelynx,"a,b" has 3. The mark needs the exact letter case, while the lines of an unmarked
    // file are counted all the same.
    const LineCase cases[] = {
        {"empty", "", 0, false, 0},
        {"a line break alone", "\r\n", 1, false, 1},
        {"two line breaks", "\n\n", 2, false, 1},
        {"header alone", "Tracelynx", 1, true, 1},
        {"letter case differs", "tracelynx,1\r\nCH1:,5\r\n", 2, false, 2},
        {"CR LF", two + "\r\n", 2, true, 3},
        {"LF", "Tracelynx,1,2\nCH1:,1,2\n", 2, true, 3},
        {"CR", "Tracelynx,1,2\rCH1:,1,2\r", 2, true, 3},
        {"no break at the end", two, 2, true, 3},
        {"empty line inside", "Tracelynx,1\r\n\r\nCH2:,1\r\n", 3, true, 2},
        {"UTF-8 mark", "\xEF\xBB\xBF" + two, 2, true, 3},
        {"UTF-16LE", utf16(two + "\r\n", false), 2, true, 3},
        {"UTF-16BE", utf16(two + "\r\n", true), 2, true, 3},
        {"trailing comma in the header", "Tracelynx,1,2,\r\nCH1:,1,2\r\n", 2, true, 4},
        {"commas inside quotes count", "Tracelynx,\"a,b\"\r\n", 1, true, 3},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        const CsvDocument d = docOf(c.bytes);
        EXPECT_EQ(d.textEmpty(), c.bytes.empty());
        EXPECT_EQ(d.lineCount(), c.lines);
        EXPECT_EQ(d.headerMarked(), c.marked);
        EXPECT_EQ(d.columns(), c.columns);
    }
}

TEST(CsvRead, MoreLinesThanKeptAreCounted) {
    // The header and 30 rows make 31 lines; the count covers them all though fewer rows are kept.
    std::string text = "Tracelynx,1\r\n";
    for (int i = 0; i < 30; ++i)
        text += "CH:,1\r\n";
    const CsvDocument d = docOf(text);
    EXPECT_EQ(d.lineCount(), 31u);
    EXPECT_EQ(d.keptRows(), CsvDocument::kKeptRows);
}

struct FieldCase {
    const char* line;
    std::vector<std::string> fields;
};

TEST(CsvRead, FieldRules) {
    // Blanks and control bytes part fields as commas do, so "3 4" is two fields. A comma at the
    // very end leaves an empty last field, but a comma and a blank do not. A closing quote ends
    // its field, so the e after "c,d" starts another. The literal with \x01 is split because the 2
    // would otherwise be read as part of the hex escape.
    const FieldCase cases[] = {
        {"CH1:,1.5,2", {"CH1:", "1.5", "2"}},
        {"CH1:, 1 ,\"2\",3 4", {"CH1:", "1", "2", "3", "4"}},
        {"CH1:,,5", {"CH1:", "", "5"}},
        {"CH1:,1,", {"CH1:", "1", ""}},
        {"CH1:,1, ", {"CH1:", "1"}},
        {"  CH1:\t1\x01"
         "2",
         {"CH1:", "1", "2"}},
        {"\"a\"\"b\",\"c,d\"e", {"a\"b", "c,d", "e"}},
        {"\"open", {"open"}},
        {"1,5", {"1", "5"}},
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.line);
        csv::FieldReader r(c.line);
        std::vector<std::string> got;
        // An empty field is still a value; the loop stops at the empty optional that marks the end
        // of the line.
        while (auto f = r.next())
            got.emplace_back(*f);
        EXPECT_EQ(got, c.fields);
    }
}

TEST(CsvRead, FieldsBeyondTheColumnsAreDroppedAndShortRowsEndEarly) {
    // The header gives 3 columns, so the 3 and 4 in the first row are out of reach, while the
    // second row has 2 fields and reads as empty text beyond them.
    const CsvDocument d = docOf("Tracelynx,1,2\r\nCH1:,1,2,3,4\r\nCH2:,9\r\n");
    EXPECT_EQ(fieldsOf(d, 1), (std::vector<std::string>{"CH1:", "1", "2"}));
    EXPECT_EQ(fieldsOf(d, 2), (std::vector<std::string>{"CH2:", "9"}));
    EXPECT_EQ(d.field(2, 2), "");
    CsvDocument::RowCursor cur(d, 2, 1);
    EXPECT_EQ(cur.next(), "9");
    EXPECT_EQ(cur.next(), "");
}

// Cells found through the checkpoints equal those read one after another.
TEST(CsvRead, RandomAccessMatchesSequentialReading) {
    std::string header = "Tracelynx", row = "CH1:";
    for (int i = 1; i <= 1000; ++i) {
        header += "," + std::to_string(i);
        // Mixes cell widths so that a column's place cannot be worked out from its number:
        // multiples of 7 are quoted after a blank, and other multiples of 13 add two empty cells.
        // 91 is both and takes the quoted form.
        row += i % 7 == 0 ? ", \"" + std::to_string(i) + "\"" : (i % 13 == 0 ? ",," : "," + std::to_string(i));
    }
    const CsvDocument d = docOf(header + "\r\n" + row + ",\r\n");
    csv::FieldReader seq(d.line(1));
    for (std::size_t c = 0; c < d.fieldCount(1); ++c) {
        const std::string want(seq.next().value());
        ASSERT_EQ(d.field(1, c), want) << c;
        // A new cursor for each column checks a start at that column, not just a walk from the
        // row's beginning.
        CsvDocument::RowCursor cur(d, 1, c);
        ASSERT_EQ(cur.next(), want) << c;
    }
}

struct NumberCase {
    const char* text;
    bool ok;
    float value;
};

TEST(CsvRead, CellNumbers) {
    const float inf = std::numeric_limits<float>::infinity();
    // 1e39 is too big for a float but not for a double and becomes infinity; 1e999 is too big for
    // both and is refused. INF is accepted in either letter case, the long word "infinity" is not.
    const NumberCase cases[] = {
        {"1.5", true, 1.5f},   {"-0.25", true, -0.25f}, {"+2", true, 2.0f},        {".5", true, 0.5f},
        {"1E15", true, 1e15f}, {"5E-5", true, 5e-5f},   {"2.5e20", true, 2.5e20f}, {"0.100000001490116", true, 0.1f},
        {"1e39", true, inf},   {"-1e39", true, -inf},   {"INF", true, inf},        {"-INF", true, -inf},
        {"inf", true, inf},    {"", false, 0},          {" ", false, 0},           {"abc", false, 0},
        {"0x10", false, 0},    {"1e999", false, 0},     {"1,5", false, 0},         {"1.5.2", false, 0},
        {"+", false, 0},       {"-", false, 0},         {".", false, 0},           {"e5", false, 0},
        {"1e", false, 0},      {"infinity", false, 0},  {"nan(1)", false, 0},      {"--1", false, 0},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<float> v = csv::parseNumber(c.text);
        ASSERT_EQ(v.has_value(), c.ok);
        if (c.ok) {
            // Comparing bits asks for the exact float, with no tolerance, and would tell -0 from
            // 0.
            EXPECT_EQ(std::bit_cast<std::uint32_t>(*v), std::bit_cast<std::uint32_t>(c.value));
        }
    }
    // NaN has its own loop because it has many bit patterns and is not equal even to itself.
    for (const char* n : {"NAN", "nan", "-NaN"}) {
        const std::optional<float> v = csv::parseNumber(n);
        ASSERT_TRUE(v.has_value()) << n;
        EXPECT_TRUE(std::isnan(*v)) << n;
    }
}

class CsvFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the folder's real name over the X's, so this must be a writable array and
        // not a pointer to a literal.
        char tmpl[] = "/tmp/tl_csvread_XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string write(const std::string& name, const std::string& bytes) {
        const fs::path p = dir / name;
        // The stream is a temporary that closes at the end of this statement, so the bytes are
        // written out before the path is returned.
        std::ofstream(p, std::ios::binary) << bytes;
        return p.string();
    }
    fs::path dir;
};

TEST_F(CsvFileTest, ReadsARealFile) {
    CsvDocument d;
    const auto r = d.readFile(write("a.csv", "Tracelynx,1,2\r\nCH1:,1.5,2\r\nCH2:,0,3\r\n"));
    ASSERT_EQ(r.status, CsvDocument::Status::Ok) << r.reason;
    EXPECT_EQ(d.lineCount(), 3u);
    EXPECT_EQ(fieldsOf(d, 2), (std::vector<std::string>{"CH2:", "0", "3"}));
}

TEST_F(CsvFileTest, MissingFileAndFolderFail) {
    CsvDocument d;
    EXPECT_EQ(d.readFile((dir / "none.csv").string()).status, CsvDocument::Status::Failed);
    // A folder exists but cannot be read as a file; it must fail with a reason to show.
    const auto r = d.readFile(dir.string());
    EXPECT_EQ(r.status, CsvDocument::Status::Failed);
    EXPECT_FALSE(r.reason.empty());
}

// A sparse file: its size is refused before anything is read.
TEST_F(CsvFileTest, AGigabyteFileIsRefusedAsTooLarge) {
    const std::string path = write("big.csv", "Tracelynx,1\r\n");
    // Growing the file this way writes no data, so the test stays quick and needs little disk
    // space.
    fs::resize_file(path, 1ull << 30);
    CsvDocument d;
    EXPECT_EQ(d.readFile(path).status, CsvDocument::Status::TooLarge);
    EXPECT_EQ(d.lineCount(), 0u);
}

TEST_F(CsvFileTest, ALineOfTenMillionFields) {
    std::string text = "Tracelynx";
    // The finished text is about 40,000,000 bytes, just under these 40 MiB, so the string need not
    // move while it grows.
    text.reserve(40u << 20);
    for (int i = 0; i < 10'000'000; ++i)
        text += ",1";
    // substr(9) skips the nine letters of "Tracelynx", giving the row the same ten million cells
    // as the header.
    text += "\r\nCH1:" + text.substr(9) + "\r\n";
    CsvDocument d;
    ASSERT_EQ(d.readFile(write("wide.csv", text)).status, CsvDocument::Status::Ok);
    // Ten million numbers and the name in front of them.
    EXPECT_EQ(d.columns(), 10'000'001u);
    EXPECT_EQ(d.fieldCount(1), 10'000'001u);
    EXPECT_EQ(d.field(1, 10'000'000), "1");
}

TEST_F(CsvFileTest, BinaryBytesReadWithoutHarm) {
    std::string bytes;
    // A fixed start gives the same noise in each run, so a failure can be repeated. The top byte
    // is taken because the low bits of such a generator repeat after short periods.
    std::uint32_t x = 12345;
    for (int i = 0; i < 1 << 20; ++i) {
        x = x * 1103515245u + 12345u;
        bytes.push_back(static_cast<char>(x >> 24));
    }
    CsvDocument d;
    ASSERT_EQ(d.readFile(write("noise.bin", bytes)).status, CsvDocument::Status::Ok);
    EXPECT_GT(d.lineCount(), 0u);
    // Stays within the kept rows, since the line count can be larger. The numbers are thrown away:
    // what matters is that reading each cell comes to an end.
    for (std::size_t r = 0; r < d.keptRows(); ++r)
        for (std::size_t c = 0; c < d.fieldCount(r); ++c)
            (void)csv::parseNumber(d.field(r, c));
}

} // namespace
} // namespace tl
