/*
 * Converts between channel values and a CSV text with one column per channel. write() picks the
 * channels that hold points, cuts the rows into blocks, has several threads format a wave of
 * blocks into separate strings, and hands these to the sink in row order before the next wave
 * starts. read() goes through the text line by line, gathers each row completely, and only then
 * appends its values, so channels never take part of a faulty row. Both sides treat a channel as
 * ending at its first empty cell.
 */
#include "ColumnCsv.h"

#include "ByteSink.h"
#include "ChannelSource.h"
#include "CsvFields.h"
#include "NumberText.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <thread>
#include <vector>

namespace tl::columncsv {

namespace {

constexpr std::size_t kBlockRows = 8192; // rows per formatted block
// Bounds the memory: at most 32 formatted blocks, or 262144 rows, are held at a time, however long
// the channels are.
constexpr std::size_t kBlocksPerWave = 32;

/// A title as one CSV field: quoted when a comma, a quote or a blank would split it.
std::string headerField(const std::string& title, int k) {
    if (title.empty())
        return "CH" + std::to_string(k + 1);
    const bool plain = std::none_of(title.begin(), title.end(), [](char c) {
        // The cast keeps UTF-8 bytes above 127 from comparing as negative and being taken for
        // blanks.
        return c == ',' || c == '"' || static_cast<unsigned char>(c) <= ' ';
    });
    if (plain)
        return title;
    std::string quoted = "\"";
    for (char c : title) {
        // A quote inside is doubled: a"b becomes "a""b".
        if (c == '"')
            quoted.push_back('"');
        quoted.push_back(c);
    }
    return quoted + '"';
}

void formatRows(const ChannelSource& source, const std::vector<int>& columns, std::size_t begin, std::size_t end,
                std::string& out) {
    const std::size_t n = end - begin;
    std::vector<float> values(n * columns.size());
    std::vector<std::size_t> have(columns.size());
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const std::size_t count = source.count(columns[c]);
        // A channel of 10000 values gives 1808 to the block starting at 8192. The test against
        // begin comes first because the unsigned difference would wrap for a channel that ended
        // earlier.
        have[c] = count > begin ? std::min(n, count - begin) : 0;
        if (have[c] > 0)
            source.read(columns[c], begin, have[c], values.data() + c * n);
    }
    // Sized for the worst case, since the loop below writes through a raw pointer without checks:
    // 24 characters for the index, a comma and kMaxChars per cell, and 2 for the line end.
    out.resize(n * (24 + columns.size() * (numtext::kMaxChars + 1) + 2));
    char* o = out.data();
    for (std::size_t i = 0; i < n; ++i) {
        o = std::to_chars(o, o + 24, begin + i + 1).ptr;
        for (std::size_t c = 0; c < columns.size(); ++c) {
            *o++ = ',';
            // The comma is written even when the channel has ended, so later columns keep their
            // position.
            if (i < have[c])
                o += numtext::formatGeneral(static_cast<double>(values[c * n + i]), o);
        }
        *o++ = '\r';
        *o++ = '\n';
    }
    out.resize(static_cast<std::size_t>(o - out.data()));
}

} // namespace

bool write(const ChannelSource& source, const Titles& titles, ByteSink& sink) {
    std::vector<int> columns;
    std::size_t rows = 0;
    std::string header = "index";
    for (int k = 0; k < ChannelSource::kChannels; ++k) {
        if (source.count(k) == 0)
            continue;
        columns.push_back(k);
        rows = std::max(rows, source.count(k));
        header += ',' + headerField(titles[static_cast<std::size_t>(k)], k);
    }
    if (!sink.write(header + "\r\n"))
        return false;
    // Rounds up: 20000 rows make 3 blocks, the last holding rows 16384 to 19999. Without rows
    // there are no blocks and the header alone is written.
    const std::size_t blocks = (rows + kBlockRows - 1) / kBlockRows;
    std::vector<std::string> texts(std::min(blocks, kBlocksPerWave));
    // hardware_concurrency() may return 0 when the count is unknown; the lower bound still leaves
    // the calling thread to do the work.
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    for (std::size_t first = 0; first < blocks; first += kBlocksPerWave) {
        const std::size_t inWave = std::min(kBlocksPerWave, blocks - first);
        auto job = [&](std::size_t b) {
            const std::size_t begin = (first + b) * kBlockRows;
            formatRows(source, columns, begin, std::min(rows, begin + kBlockRows), texts[b]);
        };
        {
            // The jthreads join when this scope closes, so every text of the wave is complete
            // before the sink sees it.
            std::vector<std::jthread> workers;
            const std::size_t used = std::min<std::size_t>(threads, inWave);
            for (std::size_t t = 1; t < used; ++t)
                workers.emplace_back([&, t] {
                    // Threads take every used-th block: with 4 threads, thread 1 formats 1, 5, 9
                    // and so on. No two share a string, so no lock is needed; the calling thread
                    // takes the share starting at 0.
                    for (std::size_t b = t; b < inWave; b += used)
                        job(b);
                });
            for (std::size_t b = 0; b < inWave; b += used)
                job(b);
        }
        for (std::size_t b = 0; b < inWave; ++b)
            if (!sink.write(texts[b]))
                return false;
    }
    return true;
}

bool isHeader(std::string_view firstLine) {
    csv::FieldReader reader(firstLine);
    const std::optional<std::string_view> first = reader.next();
    if (!first || first->size() != 5)
        return false;
    // Setting bit 0x20 folds an upper-case ASCII letter to lower case, and no other byte turns
    // into one of these letters.
    for (std::size_t i = 0; i < 5; ++i)
        if (((*first)[i] | 0x20) != "index"[i])
            return false;
    return true;
}

ReadResult read(std::string_view text, VectorChannelSource& out, Titles& titles) {
    ReadResult r;
    out = VectorChannelSource{};
    titles = Titles{};
    std::size_t pos = 0;
    auto nextLine = [&](std::string_view& line) {
        if (pos >= text.size())
            return false;
        std::size_t end = pos;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n')
            ++end;
        line = text.substr(pos, end - pos);
        pos = end;
        if (pos < text.size() && text[pos] == '\r')
            ++pos;
        if (pos < text.size() && text[pos] == '\n')
            ++pos;
        return true;
    };
    std::string_view line;
    if (!nextLine(line) || !isHeader(line)) {
        r.refusal = "the first line does not begin with \"index\"";
        return r;
    }
    csv::FieldReader header(line);
    header.next();
    while (const auto title = header.next()) {
        // Columns past the tenth are counted, so the caller can tell they were there, but neither
        // their titles nor their cells are kept.
        if (r.channels < 10)
            titles[r.channels] = std::string(*title);
        ++r.channels;
    }
    if (r.channels == 0) {
        r.refusal = "the header names no channel";
        return r;
    }
    const std::size_t kept = std::min<std::size_t>(r.channels, 10);
    std::array<bool, 10> ended{};
    std::size_t sample = 0;
    while (nextLine(line)) {
        if (line.find_first_not_of(" \t") == std::string_view::npos)
            continue; // blank lines (a final break, a spreadsheet's padding) carry no sample
        ++sample;
        csv::FieldReader fields(line);
        fields.next(); // the index: rows are taken in file order whatever it says
        // The whole row is read first: a row with a bad cell adds no value to any channel.
        std::array<std::optional<float>, 10> row{};
        for (std::size_t k = 0; k < kept; ++k) {
            const std::optional<std::string_view> cell = fields.next();
            if (!cell || cell->empty())
                continue;
            // After the rows "1,5,7" and "2,6,", channel 2 has ended, so "3,8,9" stops the reading
            // with badChannel 2 and badSample 3. Channel 1 keeps 5 and 6; the 8 is not added.
            row[k] = ended[k] ? std::nullopt : csv::parseNumber(*cell);
            if (!row[k]) {
                r.badCell = true;
                r.badChannel = k + 1;
                r.badSample = sample;
                return r;
            }
        }
        for (std::size_t k = 0; k < kept; ++k) {
            if (row[k])
                out.channels[k].push_back(*row[k]);
            else
                ended[k] = true;
        }
    }
    return r;
}

} // namespace tl::columncsv
