#pragma once
// The sending side of one open port: bytes queued from the owning thread are written by a thread of
// their own, so a slow or stalled line never holds up the window or the reader.

#include <QByteArray>

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <thread>

namespace tl {

class SerialWriter {
public:
    /// Bytes queued and not yet written beyond which send() refuses more (a line that does not drain).
    static constexpr std::size_t kMaxPending = 64 * 1024;

    /// Takes `fd`, a descriptor of its own for the open port (closed by the writer); -1 gives a writer
    /// that refuses everything.
    explicit SerialWriter(int fd);
    ~SerialWriter(); ///< stops and joins the thread; bytes not yet written are dropped
    SerialWriter(const SerialWriter&) = delete;
    SerialWriter& operator=(const SerialWriter&) = delete;

    /// Queues the bytes in order; false when the writer failed or too much is still pending.
    bool send(const QByteArray& bytes);
    /// True once a write failed (the port went away); nothing more is written then.
    bool failed() const { return failed_.load(std::memory_order_relaxed); }
    /// Bytes the line has taken so far.
    std::size_t written() const { return written_.load(std::memory_order_relaxed); }

private:
    void run(std::stop_token stop);
    bool writeAll(const QByteArray& bytes, std::stop_token& stop);

    const int fd_;
    std::mutex mutex_;
    std::condition_variable_any wake_;
    std::deque<QByteArray> queue_; ///< guarded by mutex_
    std::size_t pending_ = 0;      ///< bytes in queue_ and in the write under way; guarded by mutex_
    std::atomic<bool> failed_{false};
    std::atomic<std::size_t> written_{0};
    std::jthread thread_; ///< last: it starts after everything it uses and is joined first
};

} // namespace tl
