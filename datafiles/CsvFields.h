#pragma once
// Field splitting and number parsing of CSV channel lines.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tl::csv {

/// Walks the fields of one line: fields are separated by commas, and also by blanks and control
/// characters; a field may be enclosed in double quotes ("" inside stands for one quote); a comma
/// right at the end of the line adds an empty last field.
class FieldReader {
public:
    explicit FieldReader(std::string_view line);
    /// Resumes where offset() and pendingEmpty() of an earlier reader of the same line stood.
    FieldReader(std::string_view line, std::size_t offset, bool pendingEmpty);
    /// Next field, or nothing at the end of the line. The view is valid until the next call.
    std::optional<std::string_view> next();
    /// Byte offset in the line where the next field's search starts (a checkpoint for resuming).
    std::size_t offset() const { return pos_; }
    bool pendingEmpty() const { return pendingEmpty_; }

private:
    void skipBlanks();
    std::string_view line_;
    std::size_t pos_;
    bool pendingEmpty_ = false;
    std::string unquoted_;
};

/// The value of a cell: decimal with "." (optional sign, digits, fraction, exponent), or NAN / INF /
/// -INF in any letter case, rounded to single precision. Anything else, an empty cell and a number
/// outside the double range (such as 1e999) give nothing.
std::optional<float> parseNumber(std::string_view cell);

/// Number of commas in the line plus 1: the column count a header line gives.
std::size_t columnsOf(std::string_view headerLine);

} // namespace tl::csv
