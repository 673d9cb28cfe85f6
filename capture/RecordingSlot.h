#pragma once
// The raw recording the serial reader writes to, shared between the UI thread and the reader.

#include "RawRecordWriter.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace tl {

/// The UI thread starts and stops recordings; the reader thread records each block as it hands it
/// over. One uncontended lock per block; file writes happen in large pieces inside record().
class RecordingSlot {
public:
    struct Summary {
        bool ok = true;
        std::string path;
        std::string error; ///< the system's reason when !ok
        std::uint64_t blocks = 0;
        std::uint64_t bytes = 0;
    };

    /// Installs `writer` (already holding its header); block times count from now. A recording
    /// running already is finished first.
    void start(std::unique_ptr<RawRecordWriter> writer);
    /// Finishes the running recording; an empty summary when none ran.
    Summary stop();
    bool active() const;

    /// Reader thread: appends one block received just now.
    void record(const std::uint8_t* data, std::size_t length);

private:
    using Clock = std::chrono::steady_clock;
    static Summary finish(std::unique_ptr<RawRecordWriter> writer);

    mutable std::mutex mutex_;
    std::unique_ptr<RawRecordWriter> writer_;
    Clock::time_point start_{};
};

} // namespace tl
