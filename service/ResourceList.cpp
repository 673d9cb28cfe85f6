/*
 * Turns the downloaded text into table rows, a summary and a header line. splitResourceLines()
 * caps and cuts the text, parseResourceRows() reads the lines between the two markers, and
 * summarizeResources() counts the result and finds its highest version. Malformed lines are
 * skipped rather than reported, and the functions share no state.
 */
#include "ResourceList.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace tl {

namespace {

// Empty fields are kept: "a;;b" gives three, and an empty line gives one. The views point into
// `line`, which must outlive them.
std::vector<std::string_view> fields(std::string_view line, char separator) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = line.find(separator, start);
        if (at == std::string_view::npos) {
            out.push_back(line.substr(start));
            return out;
        }
        out.push_back(line.substr(start, at - start));
        start = at + 1;
    }
}

// The ranges of the marker lines, or npos when they are not there in order.
std::pair<std::size_t, std::size_t> markers(const std::vector<std::string>& lines) {
    const auto begin = std::find(lines.begin(), lines.end(), "$$$");
    if (begin == lines.end())
        return {std::string::npos, std::string::npos};
    // The search starts behind "$$$", so an earlier "###" does not count.
    const auto end = std::find(begin + 1, lines.end(), "###");
    if (end == lines.end())
        return {std::string::npos, std::string::npos};
    return {static_cast<std::size_t>(begin - lines.begin()), static_cast<std::size_t>(end - lines.begin())};
}

} // namespace

std::vector<std::string> splitResourceLines(std::string_view text) {
    text = text.substr(0, std::min(text.size(), kResourceListMaxBytes));
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // Stepping past the line feed means a final one adds no empty line: "a\r\nb\n" gives "a"
        // and "b".
        const std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.emplace_back(line);
        start = next;
    }
    return lines;
}

bool hasResourceMarkers(const std::vector<std::string>& lines) {
    // Both positions are npos together, so testing one is enough.
    return markers(lines).first != std::string::npos;
}

std::vector<ResourceRow> parseResourceRows(const std::vector<std::string>& lines) {
    std::vector<ResourceRow> rows;
    const auto [begin, end] = markers(lines);
    if (begin == std::string::npos)
        return rows;
    // Separators count towards the row limit too; skipped lines do not.
    for (std::size_t i = begin + 1; i < end && rows.size() < kResourceListMaxRows; ++i) {
        const std::string& line = lines[i];
        if (line == " ") {
            ResourceRow separator;
            separator.separator = true;
            rows.push_back(std::move(separator));
            continue;
        }
        // The same line is read twice. "*Pack;1.5;May;12;@B@D" gives description "Pack", version
        // "1.5", updated "May" and size "12" by semicolons, then addresses "B" and "D" by at
        // signs. Without the semicolon after 12, the size would take in the addresses.
        const auto semi = fields(line, ';');
        const auto at = fields(line, '@');
        // The first field must not be empty, because substr(1) on an empty view throws.
        if (semi.size() < 4 || at.size() < 3 || semi[0].empty())
            continue;
        ResourceRow row;
        row.description = std::string(semi[0].substr(1));
        row.version = std::string(semi[1]);
        row.updated = std::string(semi[2]);
        row.sizeMb = std::string(semi[3]);
        row.browseAddress = std::string(at[1]);
        row.downloadAddress = std::string(at[2]);
        rows.push_back(std::move(row));
    }
    return rows;
}

ResourceSummary summarizeResources(const std::vector<ResourceRow>& rows) {
    ResourceSummary summary;
    for (const ResourceRow& row : rows) {
        if (row.separator)
            continue;
        ++summary.count;
        // from_chars reads "1.5" the same in every locale.
        std::string_view text = row.version;
        // from_chars does not skip leading blanks itself.
        while (!text.empty() && text.front() == ' ')
            text.remove_prefix(1);
        float v = 0.0f;
        const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        // A numeric start is enough, so "1.5b" counts as 1.5. Text such as "inf" parses without an
        // error, hence the finite test. As the maximum starts at 0, a negative version never wins.
        if (ec == std::errc() && ptr != text.data() && std::isfinite(v))
            summary.latestVersion = std::max(summary.latestVersion, v);
    }
    return summary;
}

std::string resourceHeaderText(int count, float currentVersion, float latestVersion, bool expanded,
                               const ResourceHeaderWords& words) {
    // One decimal with a point in every locale (printf would follow LC_NUMERIC).
    const auto oneDecimal = [](float v) {
        // The largest float takes 39 digits before the point, so sign, point and decimal still
        // fit.
        char text[64];
        const auto result = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, 1);
        return std::string(text, result.ec == std::errc() ? result.ptr : text);
    };
    const std::string current = oneDecimal(currentVersion);
    const std::string latest = oneDecimal(latestVersion);
    // No blanks are added between the words and numbers, so replacement words must bring their own
    // spacing.
    return words.fetched + std::to_string(count) + words.items + words.currentVersion + current + words.latestVersion +
           latest + std::string(35, ' ') + (expanded ? words.hide : words.show);
}

} // namespace tl
