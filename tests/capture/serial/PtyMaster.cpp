/*
 * Opens the master side of a pseudo-terminal and moves bytes across it, so that a test can play
 * the device on the line. An fd_ of -1 means closed or never opened, and the transfer methods
 * check for it first. write() may block until the other side reads, while tryWrite() and read()
 * limit their waits.
 */
#include "PtyMaster.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <thread>
#include <unistd.h>

namespace tl::test {

PtyMaster::PtyMaster() {
    fd_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd_ < 0)
        return;
    // The slave cannot be opened until both calls have succeeded.
    if (::grantpt(fd_) != 0 || ::unlockpt(fd_) != 0) {
        close();
        return;
    }
    slave_ = QString::fromLocal8Bit(::ptsname(fd_));
}

PtyMaster::~PtyMaster() {
    close();
}

bool PtyMaster::write(const QByteArray& bytes) {
    qsizetype done = 0;
    while (fd_ >= 0 && done < bytes.size()) {
        const ssize_t n = ::write(fd_, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return fd_ >= 0;
}

qsizetype PtyMaster::tryWrite(const QByteArray& bytes, int timeoutMs) {
    pollfd p{fd_, POLLOUT, 0};
    if (fd_ < 0 || ::poll(&p, 1, timeoutMs) != 1 || (p.revents & POLLOUT) == 0)
        return 0;
    // poll() promises room for some bytes, not for all, and a blocking write would wait for the
    // rest. The old flags are put back so that write() still blocks.
    const int flags = ::fcntl(fd_, F_GETFL);
    ::fcntl(fd_, F_SETFL, flags | O_NONBLOCK);
    const ssize_t n = ::write(fd_, bytes.constData(), static_cast<size_t>(bytes.size()));
    ::fcntl(fd_, F_SETFL, flags);
    return n > 0 ? n : 0;
}

QByteArray PtyMaster::read(qsizetype count, int timeoutMs) {
    QByteArray got;
    char buffer[4096];
    // Until the slave is opened the master reports a hang-up: that is waited out like silence.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (fd_ >= 0 && got.size() < count && std::chrono::steady_clock::now() < deadline) {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, 10) != 1 || (p.revents & POLLIN) == 0) {
            if (p.revents & POLLHUP)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        const ssize_t n = ::read(fd_, buffer, static_cast<size_t>(std::min<qsizetype>(count - got.size(), 4096)));
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n <= 0)
            break;
        got.append(buffer, n);
        // Each piece restarts the time limit, so it measures silence and not the whole read.
        deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    }
    return got;
}

void PtyMaster::close() {
    if (fd_ >= 0)
        ::close(fd_);
    // Makes a second close, such as the destructor's, do nothing.
    fd_ = -1;
}

} // namespace tl::test
