/*
 * Encodes the file header and each received block into one memory buffer and passes that buffer to
 * stdio in large pieces. Bytes enter pending_ through the constructor and append(), and leave it
 * in flush(), which runs once the buffer reaches the chunk size and again from close(). The first
 * failure is kept in error_; from then on append() and flush() do nothing.
 */
#include "RawRecordWriter.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace tl {
namespace {

constexpr std::size_t kWriteChunk = 256 * 1024;

// Low byte first, whatever the host's byte order: 0x0102 is stored as 02 01.
void put16(std::vector<std::uint8_t>& v, std::uint16_t x) {
    v.push_back(static_cast<std::uint8_t>(x));
    v.push_back(static_cast<std::uint8_t>(x >> 8));
}
void put32(std::vector<std::uint8_t>& v, std::uint32_t x) {
    for (int i = 0; i < 4; ++i)
        v.push_back(static_cast<std::uint8_t>(x >> (8 * i)));
}
void put64(std::vector<std::uint8_t>& v, std::uint64_t x) {
    for (int i = 0; i < 8; ++i)
        v.push_back(static_cast<std::uint8_t>(x >> (8 * i)));
}

} // namespace

RawRecordWriter::RawRecordWriter(const std::string& path, const rawrec::Header& header) : path_(path) {
    // Room for an almost full chunk plus one whole record, so a block of up to 1024 bytes never
    // makes the buffer regrow.
    pending_.reserve(kWriteChunk + rawrec::kRecordHead + rawrec::kMaxBlock);
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) {
        fail("cannot create the file");
        return;
    }
    std::setvbuf(file_, nullptr, _IONBF, 0); // our own buffer already makes the writes large
    const std::string name = header.portName.substr(0, rawrec::kMaxPortName);
    pending_.insert(pending_.end(), rawrec::kMagic, rawrec::kMagic + sizeof rawrec::kMagic);
    put16(pending_, rawrec::kVersion);
    put16(pending_, static_cast<std::uint16_t>(rawrec::kFixedHeader + name.size()));
    put32(pending_, header.baud);
    put64(pending_, static_cast<std::uint64_t>(header.startUnixUs));
    put16(pending_, static_cast<std::uint16_t>(name.size()));
    pending_.insert(pending_.end(), name.begin(), name.end());
    flush();
}

RawRecordWriter::~RawRecordWriter() {
    close();
}

void RawRecordWriter::fail(const char* what) {
    // errno must still hold the failing call's value here, so call this directly after the
    // failure.
    if (error_.empty())
        error_ = std::string(what) + ": " + std::strerror(errno);
}

void RawRecordWriter::append(const std::uint8_t* data, std::size_t length, std::uint64_t timeUs) {
    if (!ok())
        return;
    // A time of 90 after 100 is stored as 100.
    timeUs = std::max(timeUs, lastTimeUs_);
    lastTimeUs_ = timeUs;
    // 2500 bytes become records of 1024, 1024 and 452 bytes, each with its own checksum and each
    // counted in blocks_.
    while (length > 0) {
        const std::size_t n = std::min(length, rawrec::kMaxBlock);
        pending_.push_back(rawrec::kRecordMarker);
        put16(pending_, static_cast<std::uint16_t>(n));
        put64(pending_, timeUs);
        put32(pending_, rawrec::crc32Of(data, n));
        pending_.insert(pending_.end(), data, data + n);
        ++blocks_;
        bytes_ += n;
        data += n;
        length -= n;
    }
    if (pending_.size() >= kWriteChunk)
        flush();
}

bool RawRecordWriter::flush() {
    if (!ok())
        return false;
    if (!pending_.empty() && std::fwrite(pending_.data(), 1, pending_.size(), file_) != pending_.size())
        fail("write failed");
    pending_.clear();
    return ok();
}

bool RawRecordWriter::close() {
    if (!file_)
        return error_.empty();
    flush();
    if (std::fclose(file_) != 0)
        fail("closing failed");
    // fclose() gives up the stream even when it fails, so the pointer is dropped either way and a
    // second close() only repeats the result.
    file_ = nullptr;
    return error_.empty();
}

} // namespace tl
