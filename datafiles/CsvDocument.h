#pragma once
// A CSV channel data file read into memory: its lines, column count and fields.

#include "CsvFields.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tl {

/// Holds the decoded text of the file and, for the first kKeptRows lines, where their fields start
/// (a checkpoint every 64 fields), so a cell is found without a string per cell. Lines after those are
/// only counted: a file of more than 11 lines is refused anyway. Fields of a row beyond the column
/// count (commas of the first line + 1) are not part of it.
class CsvDocument {
public:
    static constexpr std::uint64_t kMaxFileBytes = 256ull << 20; ///< larger files are refused
    static constexpr std::size_t kKeptRows = 12;
    static constexpr std::string_view kHeaderMark = "Tracelynx";

    enum class Status { Ok, Failed, TooLarge };
    struct ReadResult {
        Status status = Status::Ok;
        std::string reason; ///< the system's reason when reading failed
    };

    /// Reads and splits the file; on failure the document is left empty.
    ReadResult readFile(const std::string& path);
    /// Takes the file's bytes (mark and encoding handled as when reading).
    void setBytes(std::string bytes);

    bool textEmpty() const { return text_.empty(); }
    /// The decoded text, for readers of other layouts in a file of this kind.
    std::string_view text() const { return text_; }
    /// The first 9 characters of the first line are exactly "Tracelynx".
    bool headerMarked() const;

    std::size_t lineCount() const { return lineCount_; }
    std::size_t columns() const { return columns_; }
    std::size_t keptRows() const { return rows_.size(); }
    std::string_view line(std::size_t row) const;
    /// Fields of a kept row, at most columns().
    std::size_t fieldCount(std::size_t row) const { return rows_[row].fields; }
    /// Cell text of a kept row (quotes removed); empty past the row's last field. Not thread-safe.
    std::string_view field(std::size_t row, std::size_t column) const;

    /// Sequential reading of one row from a column on; field() would rescan from a checkpoint.
    class RowCursor {
    public:
        RowCursor(const CsvDocument& doc, std::size_t row, std::size_t column);
        /// The next cell; empty past the row's last field.
        std::string_view next();

    private:
        csv::FieldReader reader_;
        std::size_t remaining_;
    };

private:
    struct Checkpoint {
        std::uint64_t offset;
        bool pendingEmpty;
    };
    struct Row {
        std::size_t begin = 0, end = 0;
        std::size_t fields = 0;
        std::vector<Checkpoint> checkpoints; ///< reader state before fields 0, 64, 128, ...
    };
    static constexpr std::size_t kCheckpointEvery = 64;
    void split();
    void indexRow(Row& row) const;

    std::string text_;
    std::vector<Row> rows_;
    std::size_t lineCount_ = 0;
    std::size_t columns_ = 0;
    mutable std::string scratch_;
};

} // namespace tl
