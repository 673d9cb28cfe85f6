#pragma once
// Appends received blocks to a raw recording in large writes.

#include "RawRecording.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace tl {

/// Not thread-safe: one thread appends at a time. Blocks collect in memory and go to the file in
/// writes of about 256 KiB, so recording costs the reader a copy per block and a write now and then.
class RawRecordWriter {
public:
    /// Creates (or replaces) `path` and writes the header. ok() tells whether that worked.
    RawRecordWriter(const std::string& path, const rawrec::Header& header);
    ~RawRecordWriter();
    RawRecordWriter(const RawRecordWriter&) = delete;
    RawRecordWriter& operator=(const RawRecordWriter&) = delete;

    bool ok() const { return file_ != nullptr && error_.empty(); }
    /// The system's reason for the first failure, empty while none.
    const std::string& error() const { return error_; }
    const std::string& path() const { return path_; }

    /// One block of 1 … 1024 bytes that arrived `timeUs` after the start. Longer blocks are cut
    /// into records of 1024 bytes with the same time; times that go back are raised to the last.
    void append(const std::uint8_t* data, std::size_t length, std::uint64_t timeUs);
    /// Writes what is collected; false once any write has failed.
    bool flush();
    /// Flushes and closes; false when anything failed. Safe to call twice.
    bool close();

    std::uint64_t blocks() const { return blocks_; }
    std::uint64_t bytes() const { return bytes_; }

private:
    void fail(const char* what);

    std::FILE* file_ = nullptr;
    std::string path_;
    std::string error_;
    std::vector<std::uint8_t> pending_;
    std::uint64_t lastTimeUs_ = 0;
    std::uint64_t blocks_ = 0;
    std::uint64_t bytes_ = 0;
};

} // namespace tl
