/*
 * Guards the current writer with a mutex, so that it can be replaced or taken away while another
 * thread appends. start() and stop() move the old writer out under the lock and close it after
 * releasing it, so record() does not wait for that last write.
 */
#include "RecordingSlot.h"

namespace tl {

void RecordingSlot::start(std::unique_ptr<RawRecordWriter> writer) {
    std::unique_ptr<RawRecordWriter> old;
    {
        std::lock_guard lock(mutex_);
        old = std::move(writer_);
        writer_ = std::move(writer);
        start_ = Clock::now();
    }
    finish(std::move(old));
}

RecordingSlot::Summary RecordingSlot::stop() {
    std::unique_ptr<RawRecordWriter> writer;
    {
        std::lock_guard lock(mutex_);
        writer = std::move(writer_);
    }
    return finish(std::move(writer));
}

bool RecordingSlot::active() const {
    std::lock_guard lock(mutex_);
    return writer_ != nullptr;
}

void RecordingSlot::record(const std::uint8_t* data, std::size_t length) {
    // Read before locking, so a wait for the lock does not delay the time; a block clocked just
    // before start_ was set comes out negative and counts as 0.
    const Clock::time_point now = Clock::now();
    std::lock_guard lock(mutex_);
    if (!writer_)
        return;
    const auto us = std::chrono::duration_cast<std::chrono::microseconds>(now - start_).count();
    writer_->append(data, length, us > 0 ? static_cast<std::uint64_t>(us) : 0u);
}

RecordingSlot::Summary RecordingSlot::finish(std::unique_ptr<RawRecordWriter> writer) {
    Summary s;
    if (!writer)
        return s;
    s.ok = writer->close();
    s.path = writer->path();
    s.error = writer->error();
    s.blocks = writer->blocks();
    s.bytes = writer->bytes();
    return s;
}

} // namespace tl
