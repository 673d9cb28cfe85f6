/*
 * Loads a CSV file into one decoded string and finds cells in it by offset. readFile() checks and
 * reads the bytes, setBytes() decodes them, and split() records the line bounds and the column
 * count before indexRow() stores reader states at regular intervals. field() and RowCursor resume
 * from the nearest stored state at or before the wanted column instead of scanning the row from
 * its start. The offsets refer to text_, so the index is rebuilt whenever the text is replaced.
 */
#include "CsvDocument.h"

#include "TextDecode.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

namespace tl {

namespace {

// Lets the early returns in readFile() close the file.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

} // namespace

CsvDocument::ReadResult CsvDocument::readFile(const std::string& path) {
    *this = CsvDocument();
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (ec)
        return {Status::Failed, ec.message()};
    // Checked before opening, since fopen() on a named pipe could block until a writer appears.
    if (!std::filesystem::is_regular_file(status))
        return {Status::Failed, std::filesystem::is_directory(status) ? "is a directory" : "not a regular file"};
    std::unique_ptr<std::FILE, FileCloser> f(std::fopen(path.c_str(), "rb"));
    if (!f)
        return {Status::Failed, std::strerror(errno)};
    // The size is checked while reading too: the file may grow after the status was taken.
    const auto size = std::filesystem::file_size(path, ec);
    if (!ec && size > kMaxFileBytes)
        return {Status::TooLarge, {}};
    std::string bytes;
    // One byte more than the size lets the end of file show without growing the buffer: for 100
    // bytes the first read gets 100 and the second, asking for 1, gets 0. With the size unknown,
    // reading starts at 1 MiB.
    bytes.resize(ec ? (1u << 20) : static_cast<std::size_t>(size) + 1);
    std::size_t have = 0;
    for (;;) {
        if (have == bytes.size()) {
            if (bytes.size() > kMaxFileBytes)
                return {Status::TooLarge, {}};
            // The cap is one byte above the limit, so a full buffer of that size proves the file
            // too large without reading the rest.
            bytes.resize(std::min<std::size_t>(bytes.size() * 2, kMaxFileBytes + 1));
        }
        const std::size_t got = std::fread(bytes.data() + have, 1, bytes.size() - have, f.get());
        have += got;
        if (got == 0) {
            if (std::ferror(f.get()))
                return {Status::Failed, std::strerror(errno)};
            break;
        }
    }
    if (have > kMaxFileBytes)
        return {Status::TooLarge, {}};
    bytes.resize(have);
    setBytes(std::move(bytes));
    return {};
}

void CsvDocument::setBytes(std::string bytes) {
    text_ = decodeText(std::move(bytes));
    // split() appends rows and counts upward, so the results of an earlier text must go first.
    rows_.clear();
    lineCount_ = 0;
    columns_ = 0;
    split();
}

void CsvDocument::split() {
    // Lines end at CR LF, CR or LF; a break at the very end opens no further line.
    const std::size_t n = text_.size();
    std::size_t begin = 0;
    while (begin < n) {
        std::size_t end = begin;
        while (end < n && text_[end] != '\r' && text_[end] != '\n')
            ++end;
        if (rows_.size() < kKeptRows)
            rows_.push_back(Row{begin, end, 0, {}});
        ++lineCount_;
        std::size_t next = end;
        if (next < n) {
            // CR LF is one break, while two equal marks are two: "a\r\n\nb" gives the lines "a",
            // "" and "b".
            next += (text_[next] == '\r' && next + 1 < n && text_[next + 1] == '\n') ? 2 : 1;
        }
        begin = next;
        if (end == n)
            break;
    }
    if (rows_.empty())
        return;
    // Must come before indexRow(), which stops at this many fields.
    columns_ = csv::columnsOf(line(0));
    for (Row& row : rows_)
        indexRow(row);
}

void CsvDocument::indexRow(Row& row) const {
    const std::string_view text(text_.data() + row.begin, row.end - row.begin);
    csv::FieldReader reader(text);
    std::size_t fields = 0;
    while (fields < columns_) {
        // Saved before the field is read: a row of 130 fields gets states for fields 0, 64 and
        // 128. Offset and pendingEmpty go together, as the reader needs both to resume.
        if (fields % kCheckpointEvery == 0)
            row.checkpoints.push_back({reader.offset(), reader.pendingEmpty()});
        if (!reader.next())
            break;
        ++fields;
    }
    row.fields = fields;
}

bool CsvDocument::headerMarked() const {
    return !rows_.empty() && line(0).substr(0, kHeaderMark.size()) == kHeaderMark;
}

std::string_view CsvDocument::line(std::size_t row) const {
    // No range check: row must be below keptRows(), which can be less than lineCount().
    const Row& r = rows_[row];
    return std::string_view(text_.data() + r.begin, r.end - r.begin);
}

std::string_view CsvDocument::field(std::size_t row, std::size_t column) const {
    const Row& r = rows_[row];
    if (column >= r.fields)
        return {};
    const Checkpoint& cp = r.checkpoints[column / kCheckpointEvery];
    csv::FieldReader reader(line(row), static_cast<std::size_t>(cp.offset), cp.pendingEmpty);
    std::string_view f;
    // Column 130 starts from the third state and reads fields 128, 129 and 130; a lookup never
    // reads more than 64.
    for (std::size_t i = column - column % kCheckpointEvery; i <= column; ++i)
        f = reader.next().value_or(std::string_view());
    // The result points into scratch_, so it lasts only until the next field() call on this
    // document; a caller comparing two cells must copy the first.
    scratch_.assign(f);
    return scratch_;
}

CsvDocument::RowCursor::RowCursor(const CsvDocument& doc, std::size_t row, std::size_t column)
    : reader_(doc.line(row), 0, false), remaining_(0) {
    const Row& r = doc.rows_[row];
    // remaining_ is still 0 here, so next() returns empty cells without touching the reader.
    if (column >= r.fields)
        return;
    const Checkpoint& cp = r.checkpoints[column / kCheckpointEvery];
    reader_ = csv::FieldReader(doc.line(row), static_cast<std::size_t>(cp.offset), cp.pendingEmpty);
    // For column 70 the reader resumes at field 64 and skips six fields, so the first next()
    // returns field 70.
    for (std::size_t i = column - column % kCheckpointEvery; i < column; ++i)
        reader_.next();
    remaining_ = r.fields - column;
}

std::string_view CsvDocument::RowCursor::next() {
    if (remaining_ == 0)
        return {};
    --remaining_;
    return reader_.next().value_or(std::string_view());
}

} // namespace tl
