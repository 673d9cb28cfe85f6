#pragma once
// Reads a raw recording record by record, stopping with a clear reason at the first damage.

#include "RawRecording.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace tl {

class RawRecordReader {
public:
    enum class Status { Ok, End, Damaged };

    struct Record {
        std::uint64_t timeUs = 0;
        std::vector<std::uint8_t> bytes;
    };

    /// Opens `path` and reads the header; status() is Damaged with a reason when that fails.
    explicit RawRecordReader(const std::string& path);
    ~RawRecordReader();
    RawRecordReader(const RawRecordReader&) = delete;
    RawRecordReader& operator=(const RawRecordReader&) = delete;

    const rawrec::Header& header() const { return header_; }

    /// Reads the next record into `out`: Ok, End at a clean end of file, or Damaged (see reason()).
    Status next(Record& out);

    Status status() const { return status_; }
    /// What is wrong and at which byte offset, for the user; empty while nothing is.
    const std::string& reason() const { return reason_; }
    std::uint64_t recordsRead() const { return records_; }

private:
    bool readExact(void* to, std::size_t n, std::size_t& got);
    Status damaged(const std::string& what, std::uint64_t at);

    std::FILE* file_ = nullptr;
    rawrec::Header header_;
    Status status_ = Status::Ok;
    std::string reason_;
    std::uint64_t offset_ = 0;
    std::uint64_t records_ = 0;
    std::uint64_t lastTimeUs_ = 0;
};

} // namespace tl
