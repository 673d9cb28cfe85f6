/*
 * Queues outgoing bytes on the caller's side and writes them to the descriptor on a thread of its
 * own. send() and the thread share the queue and the pending count under one mutex, while the
 * failure flag and the written count are atomics that can be read without it. A failed write ends
 * the thread for good, and later sends are refused.
 */
#include "SerialWriter.h"

#include <QtGlobal>

#ifndef Q_OS_WIN
#include <cerrno>
#include <poll.h>
#include <unistd.h>
#endif

namespace tl {

namespace {
constexpr int kStopPollMs = 20; ///< how long a full line is waited on before a stop is looked at
} // namespace

SerialWriter::SerialWriter(int fd) : fd_(fd) {
    if (fd_ < 0)
        failed_ = true;
    else
        thread_ = std::jthread([this](std::stop_token stop) { run(stop); });
}

SerialWriter::~SerialWriter() {
    // The join comes before the close, so the thread never writes to a descriptor already closed.
    // Without a thread there is nothing to join.
    if (thread_.joinable()) {
        thread_.request_stop();
        thread_.join();
    }
#ifndef Q_OS_WIN
    if (fd_ >= 0)
        ::close(fd_);
#endif
}

bool SerialWriter::send(const QByteArray& bytes) {
    if (failed())
        return false;
    if (bytes.isEmpty())
        return true;
    {
        std::lock_guard lock(mutex_);
        // A block is taken whole or not at all: with 65000 bytes pending, 600 more would make
        // 65600, above 65536, so none are queued.
        if (pending_ + static_cast<std::size_t>(bytes.size()) > kMaxPending)
            return false;
        pending_ += static_cast<std::size_t>(bytes.size());
        queue_.push_back(bytes);
    }
    wake_.notify_one();
    return true;
}

void SerialWriter::run(std::stop_token stop) {
    while (!stop.stop_requested()) {
        QByteArray next;
        {
            std::unique_lock lock(mutex_);
            // A stop request also wakes this wait; it returns false only when the queue is empty.
            if (!wake_.wait(lock, stop, [this] { return !queue_.empty(); }))
                return;
            next = std::move(queue_.front());
            queue_.pop_front();
        }
        // Written without the mutex, so send() never waits for the line. The bytes leave pending_
        // only afterwards and count towards the limit until then.
        const bool ok = writeAll(next, stop);
        {
            std::lock_guard lock(mutex_);
            pending_ -= static_cast<std::size_t>(next.size());
        }
        if (!ok)
            return;
    }
}

bool SerialWriter::writeAll(const QByteArray& bytes, std::stop_token& stop) {
#ifdef Q_OS_WIN
    (void)bytes, (void)stop;
    failed_ = true;
    return false;
#else
    qsizetype done = 0;
    while (done < bytes.size()) {
        if (stop.stop_requested())
            return false;
        const ssize_t n = ::write(fd_, bytes.constData() + done, static_cast<std::size_t>(bytes.size() - done));
        if (n > 0) {
            // The line may take only part: after 300 of 500 bytes the next round goes on at offset
            // 300.
            done += n;
            written_.fetch_add(static_cast<std::size_t>(n), std::memory_order_relaxed);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // The descriptor shares the port's non-blocking mode: wait until the line takes more.
            pollfd pfd{fd_, POLLOUT, 0};
            // A timeout returns 0 with no event set, so the loop looks at the stop request and
            // tries the write again.
            if (::poll(&pfd, 1, kStopPollMs) >= 0 && !(pfd.revents & (POLLERR | POLLHUP | POLLNVAL)))
                continue;
            if (errno == EINTR)
                continue;
        }
        failed_ = true;
        return false;
    }
    return true;
#endif
}

} // namespace tl
