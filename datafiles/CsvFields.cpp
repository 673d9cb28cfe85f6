/*
 * Cuts a text line into fields and turns a field into a float. The reader keeps a byte position
 * and a flag for an empty field still owed; next() takes one field, then the blanks and at most
 * one comma behind it, which leaves the position at the start of the following field. Because
 * those two values are the whole state needed between calls, a second reader built from them
 * carries on where the first stopped.
 */
#include "CsvFields.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

namespace tl::csv {

namespace {

bool isBlank(char c) {
    return static_cast<unsigned char>(c) <= ' ';
}

bool equalsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char c = a[i];
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        // Only a is folded to upper case, so b must already be in upper case, as the literals in
        // parseNumber are.
        if (c != b[i])
            return false;
    }
    return true;
}

} // namespace

FieldReader::FieldReader(std::string_view line) : line_(line), pos_(0) {
    skipBlanks();
}

FieldReader::FieldReader(std::string_view line, std::size_t offset, bool pendingEmpty)
    : line_(line), pos_(offset), pendingEmpty_(pendingEmpty) {}

void FieldReader::skipBlanks() {
    while (pos_ < line_.size() && isBlank(line_[pos_]))
        ++pos_;
}

std::optional<std::string_view> FieldReader::next() {
    if (pendingEmpty_) {
        pendingEmpty_ = false;
        return std::string_view();
    }
    if (pos_ >= line_.size())
        return std::nullopt;
    std::string_view field;
    if (line_[pos_] == '"') {
        unquoted_.clear();
        ++pos_;
        // A missing closing quote lets the field run to the end of the line.
        while (pos_ < line_.size()) {
            const char c = line_[pos_++];
            if (c != '"') {
                unquoted_.push_back(c);
            } else if (pos_ < line_.size() && line_[pos_] == '"') {
                unquoted_.push_back('"');
                ++pos_;
            } else {
                break;
            }
        }
        field = unquoted_;
    } else {
        const std::size_t begin = pos_;
        while (pos_ < line_.size() && !isBlank(line_[pos_]) && line_[pos_] != ',')
            ++pos_;
        field = line_.substr(begin, pos_ - begin);
    }
    skipBlanks();
    // At most one comma is taken, so in "1,,2" the second call starts on a comma and gives an
    // empty field. In "1," the comma is the last byte, and the flag makes the next call give the
    // empty field that the end-of-line check would otherwise swallow.
    if (pos_ < line_.size() && line_[pos_] == ',') {
        ++pos_;
        if (pos_ == line_.size())
            pendingEmpty_ = true;
        skipBlanks();
    }
    return field;
}

std::optional<float> parseNumber(std::string_view cell) {
    if (cell.empty())
        return std::nullopt;
    bool negative = false;
    std::string_view body = cell;
    if (body.front() == '+' || body.front() == '-') {
        negative = body.front() == '-';
        body.remove_prefix(1);
    }
    if (equalsNoCase(body, "NAN"))
        return std::numeric_limits<float>::quiet_NaN();
    if (equalsNoCase(body, "INF"))
        return negative ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
    // Only digits, one point and an exponent: from_chars alone would also take "inf", "nan(...)",
    // "infinity" and hex-like prefixes.
    if (body.empty() || !(std::isdigit(static_cast<unsigned char>(body.front())) || body.front() == '.'))
        return std::nullopt;
    double v = 0;
    const auto r = std::from_chars(body.data(), body.data() + body.size(), v, std::chars_format::general);
    if (r.ec != std::errc() || r.ptr != body.data() + body.size())
        return std::nullopt;
    if (negative)
        v = -v;
    // 1e39 fits a double but not a float and becomes infinity here; 1e999 has already failed in
    // from_chars.
    if (std::fabs(v) > std::numeric_limits<float>::max())
        return v < 0 ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
    return static_cast<float>(v);
}

std::size_t columnsOf(std::string_view headerLine) {
    return static_cast<std::size_t>(std::count(headerLine.begin(), headerLine.end(), ',')) + 1;
}

} // namespace tl::csv
