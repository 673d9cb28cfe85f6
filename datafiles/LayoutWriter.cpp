/*
 * Streams the channels of a source to a ByteSink as CSV or TXT text. writeCsv() and writeTxt() lay
 * out headers and labels and leave the values to writeValues(), which has formatBlock() turn
 * fixed-size blocks into text, on several threads when there is more than one block, and writes
 * them from the calling thread. The first refused write ends the run with false, and the sink may
 * then hold part of the layout.
 */
#include "LayoutWriter.h"

#include "ByteSink.h"
#include "ChannelSource.h"
#include "NumberText.h"
#include "PeriodMark.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <thread>
#include <vector>

namespace tl {

namespace {

constexpr std::size_t kBlockValues = 16384; // values per formatted block
constexpr std::size_t kBlocksPerWave = 32;  // blocks formatted together before they are written
constexpr std::size_t kHeaderBufferBytes = 1 << 16;

/// Appends "v1,v2,..." of values [begin, end) of channel k; a comma first unless begin is 0.
void formatBlock(const ChannelSource& source, int k, std::size_t begin, std::size_t end, std::string& out) {
    // The stack buffer holds exactly one block, so end - begin must not exceed kBlockValues; 16384
    // floats take 64 KiB of the calling thread's stack.
    float values[kBlockValues];
    const std::size_t n = end - begin;
    source.read(k, begin, n, values);
    // Room for the longest number plus a comma per value lets the loop write through a bare
    // pointer; the string is cut to the used length afterwards.
    out.resize(n * (numtext::kMaxChars + 1));
    char* o = out.data();
    for (std::size_t i = 0; i < n; ++i) {
        // The test uses the index within the channel, not within the block, so the block texts
        // join up without a separator added between them.
        if (begin + i != 0)
            *o++ = ',';
        o += numtext::formatGeneral(static_cast<double>(values[i]), o);
    }
    out.resize(static_cast<std::size_t>(o - out.data()));
}

unsigned formatThreads() {
    // hardware_concurrency() returns 0 when the count is unknown; the clamp makes that one thread.
    const unsigned hw = std::thread::hardware_concurrency();
    return std::clamp(hw, 1u, 8u);
}

/// Writes all values of channel k joined by commas. Blocks of a wave are formatted on several
/// threads, then written in order, so memory stays at one wave whatever the channel's length.
bool writeValues(const ChannelSource& source, int k, ByteSink& sink) {
    const std::size_t n = source.count(k);
    // Rounds up: 40000 values give 3 blocks, the last holding 7232. An empty channel gives no
    // blocks and writes nothing.
    const std::size_t blocks = (n + kBlockValues - 1) / kBlockValues;
    std::vector<std::string> texts(std::min(blocks, kBlocksPerWave));
    const unsigned threads = formatThreads();
    for (std::size_t first = 0; first < blocks; first += kBlocksPerWave) {
        const std::size_t inWave = std::min(kBlocksPerWave, blocks - first);
        auto job = [&](std::size_t b) {
            const std::size_t begin = (first + b) * kBlockValues;
            formatBlock(source, k, begin, std::min(n, begin + kBlockValues), texts[b]);
        };
        if (inWave == 1 || threads == 1) {
            for (std::size_t b = 0; b < inWave; ++b)
                job(b);
        } else {
            // The jthreads join when this vector leaves scope, so the wave's texts are complete
            // before the write loop below reads them. Until then source.read() is called from
            // several threads at once.
            std::vector<std::jthread> workers;
            const std::size_t used = std::min<std::size_t>(threads, inWave);
            for (std::size_t t = 0; t < used; ++t)
                workers.emplace_back([&, t] {
                    // Striding by the worker count gives each string a single writer: with 8
                    // workers, worker 1 formats blocks 1, 9, 17 and 25.
                    for (std::size_t b = t; b < inWave; b += used)
                        job(b);
                });
        }
        for (std::size_t b = 0; b < inWave; ++b)
            if (!sink.write(texts[b]))
                return false;
    }
    return true;
}

bool writeNumber(std::size_t v, ByteSink& sink) {
    // A 64-bit count needs at most 20 digits, and the length is passed on, so no terminator is
    // required.
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return sink.write(buf, static_cast<std::size_t>(r.ptr - buf));
}

const char kCrLf[] = "\r\n";

} // namespace

bool writeCsv(const ChannelSource& source, ByteSink& sink) {
    std::size_t r = 0;
    for (int k = 0; k < ChannelSource::kChannels; ++k)
        r = std::max(r, source.count(k));

    // Header: the sample numbers, written in pieces of bounded size.
    std::string header = "Tracelynx";
    if (const std::string mark = periodMark(source.samplePeriod()); !mark.empty())
        header += ";" + mark;
    header.reserve(kHeaderBufferBytes + 32);
    char buf[24];
    for (std::size_t i = 1; i <= r; ++i) {
        header.push_back(',');
        header.append(buf, static_cast<std::size_t>(std::to_chars(buf, buf + sizeof buf, i).ptr - buf));
        // One step adds at most 21 characters, a comma and 20 digits, so flushing here keeps the
        // overshoot within the 32 spare bytes reserved above.
        if (header.size() >= kHeaderBufferBytes) {
            if (!sink.write(header))
                return false;
            header.clear();
        }
    }
    header += kCrLf;
    if (!sink.write(header))
        return false;

    for (int k = 0; k < ChannelSource::kChannels; ++k) {
        if (source.count(k) == 0)
            continue;
        const std::string label = "CH" + std::to_string(k + 1) + ":,";
        if (!sink.write(label) || !writeValues(source, k, sink) || !sink.write(kCrLf, 2))
            return false;
    }
    return true;
}

bool writeTxt(const ChannelSource& source, const LocalMinute& now, ByteSink& sink) {
    std::string header = txtHeaderLine(now);
    if (const std::string mark = periodMark(source.samplePeriod()); !mark.empty())
        header += "  " + mark;
    if (!sink.write(header + "\r\n\r\n"))
        return false;
    for (int k = 0; k < ChannelSource::kChannels; ++k) {
        const std::size_t n = source.count(k);
        if (!sink.write("CH" + std::to_string(k + 1) + "_Data_OutPut[") || !writeNumber(n, sink) ||
            !sink.write("]={", 3))
            return false;
        // An empty channel closes its brace on the same line, and only the first channel puts a
        // space before it.
        if (n >= 1) {
            if (!sink.write(kCrLf, 2) || !writeValues(source, k, sink) || !sink.write("};\r\n\r\n\r\n", 8))
                return false;
        } else if (!sink.write(k == 0 ? " };\r\n\r\n\r\n" : "};\r\n\r\n\r\n")) {
            return false;
        }
    }
    return true;
}

} // namespace tl
