/*
 * Reads a raw recording front to back. The constructor opens the file and checks its header; each
 * next() then takes one block and checks its marker, length, time and checksum in turn. Reads go
 * through readExact, which keeps offset_ in step with the file so that error texts can name a byte
 * position. Once the status is End or Damaged, next() keeps returning it.
 */
#include "RawRecordReader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace tl {
namespace {

// Starts at the last, most significant byte, so bytes 34 12 (hex) give 0x1234. At most eight bytes
// fit the result.
std::uint64_t le(const std::uint8_t* p, int bytes) {
    std::uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

} // namespace

RawRecordReader::RawRecordReader(const std::string& path) {
    file_ = std::fopen(path.c_str(), "rb");
    if (!file_) {
        status_ = Status::Damaged;
        reason_ = "cannot open " + path + ": " + std::strerror(errno);
        return;
    }
    std::uint8_t fixed[rawrec::kFixedHeader];
    std::size_t got = 0;
    const bool whole = readExact(fixed, sizeof fixed, got);
    // Compares only the bytes that were read, so a short file that begins correctly is reported as
    // cut short, not as foreign. An empty file needs its own test because comparing zero bytes
    // counts as equal.
    if (std::memcmp(fixed, rawrec::kMagic, std::min(got, sizeof rawrec::kMagic)) != 0 || got == 0) {
        damaged("not a raw recording (no TLXRAW header)", 0);
        return;
    }
    if (!whole) {
        damaged("the header is cut short", got);
        return;
    }
    if (std::memcmp(fixed, rawrec::kMagic, sizeof rawrec::kMagic) != 0) {
        damaged("not a raw recording (no TLXRAW header)", 0);
        return;
    }
    const auto version = static_cast<std::uint16_t>(le(fixed + 8, 2));
    if (version != rawrec::kVersion) {
        damaged("recording version " + std::to_string(version) + " is not supported", 8);
        return;
    }
    const auto headerSize = static_cast<std::size_t>(le(fixed + 10, 2));
    header_.baud = static_cast<std::uint32_t>(le(fixed + 12, 4));
    header_.startUnixUs = static_cast<std::int64_t>(le(fixed + 16, 8));
    const auto nameLength = static_cast<std::size_t>(le(fixed + 24, 2));
    // The second test also keeps the unsigned subtraction in the skip loop below from wrapping to
    // a huge count.
    if (nameLength > rawrec::kMaxPortName || headerSize < rawrec::kFixedHeader + nameLength) {
        damaged("the header sizes do not fit together", 10);
        return;
    }
    header_.portName.resize(nameLength);
    if (!readExact(header_.portName.data(), nameLength, got)) {
        damaged("the header is cut short", offset_);
        return;
    }
    // A later minor revision may add header fields after the name: skip them.
    for (std::size_t rest = headerSize - rawrec::kFixedHeader - nameLength; rest > 0; --rest) {
        std::uint8_t skip;
        if (!readExact(&skip, 1, got)) {
            damaged("the header is cut short", offset_);
            return;
        }
    }
}

RawRecordReader::~RawRecordReader() {
    if (file_)
        std::fclose(file_);
}

// Counts the bytes that did arrive even when the read falls short, so offset_ stays right and the
// caller can tell nothing from a part. A zero-length read succeeds without touching the file, as
// for an empty port name.
bool RawRecordReader::readExact(void* to, std::size_t n, std::size_t& got) {
    got = n == 0 ? 0 : std::fread(to, 1, n, file_);
    offset_ += got;
    return got == n;
}

RawRecordReader::Status RawRecordReader::damaged(const std::string& what, std::uint64_t at) {
    status_ = Status::Damaged;
    reason_ = what + " at byte " + std::to_string(at) + " (after " + std::to_string(records_) + " blocks)";
    return status_;
}

RawRecordReader::Status RawRecordReader::next(Record& out) {
    // This also keeps a reader whose file did not open from reading through a null file_.
    if (status_ != Status::Ok)
        return status_;
    const std::uint64_t start = offset_;
    std::uint8_t head[rawrec::kRecordHead];
    std::size_t got = 0;
    if (!readExact(head, sizeof head, got)) {
        // No byte at a block boundary is the normal end; a partial head means the recording stops
        // inside a block.
        if (got == 0) {
            status_ = Status::End;
            return status_;
        }
        return damaged("the recording is cut short inside a block", start);
    }
    if (head[0] != rawrec::kRecordMarker)
        return damaged("a block does not start where one should", start);
    const auto length = static_cast<std::size_t>(le(head + 1, 2));
    const std::uint64_t timeUs = le(head + 3, 8);
    const auto crc = static_cast<std::uint32_t>(le(head + 11, 4));
    if (length == 0 || length > rawrec::kMaxBlock)
        return damaged("a block length of " + std::to_string(length) + " bytes is impossible", start);
    // Equal times pass: two blocks may carry the same microsecond.
    if (timeUs < lastTimeUs_)
        return damaged("a block's time goes back", start);
    // The caller's buffer is overwritten before the checksum is known, so out is valid only when
    // Ok is returned; its time is set last.
    out.bytes.resize(length);
    if (!readExact(out.bytes.data(), length, got))
        return damaged("the recording is cut short inside a block", start);
    if (rawrec::crc32Of(out.bytes.data(), length) != crc)
        return damaged("a block's bytes do not match their checksum", start);
    out.timeUs = timeUs;
    lastTimeUs_ = timeUs;
    ++records_;
    return Status::Ok;
}

} // namespace tl
