/*
 * Opens a new pseudo-terminal or a given path as a non-blocking descriptor and pushes bytes into
 * it, waiting with poll() when it is full. Both factories hand the descriptor to a FramePort
 * before the later steps that can fail, so a throw there closes it through the destructor. pty_
 * and terminal_ steer the rest: reader detection and linger() concern a pty, drain() a real
 * terminal. With a pty, linger() belongs between the last write and destruction.
 */
#include "FramePort.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/ioctl.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace tl {
namespace {

// Reads errno, so it has to follow the failed call before another library call can overwrite the
// value.
[[noreturn]] void fail(const std::string& what) {
    throw std::runtime_error(what + ": " + std::strerror(errno));
}

speed_t speedFor(unsigned baud) {
    switch (baud) {
    case 1200:
        return B1200;
    case 2400:
        return B2400;
    case 4800:
        return B4800;
    case 9600:
        return B9600;
    case 19200:
        return B19200;
    case 38400:
        return B38400;
    case 57600:
        return B57600;
    case 115200:
        return B115200;
    case 230400:
        return B230400;
    case 460800:
        return B460800;
    case 500000:
        return B500000;
    case 921600:
        return B921600;
    case 1000000:
        return B1000000;
    case 1500000:
        return B1500000;
    case 2000000:
        return B2000000;
    default:
        throw std::runtime_error("unsupported baud rate " + std::to_string(baud));
    }
}

// B0 stands for "leave the speed alone", which openPty() uses. Raw mode switches output processing
// off, so a 0x0A inside a frame is not expanded to CR LF.
void makeRaw(int fd, const std::string& path, speed_t speed) {
    termios t{};
    if (tcgetattr(fd, &t) != 0) {
        fail("tcgetattr " + path);
    }
    cfmakeraw(&t);
    t.c_cflag |= CLOCAL | CREAD;
    t.c_cflag &= ~(CSTOPB | PARENB | CRTSCTS);
    if (speed != B0 && (cfsetispeed(&t, speed) != 0 || cfsetospeed(&t, speed) != 0)) {
        fail("baud rate of " + path);
    }
    if (tcsetattr(fd, TCSANOW, &t) != 0) {
        fail("tcsetattr " + path);
    }
}

} // namespace

FramePort::FramePort(int fd, std::string path, bool pty, bool terminal)
    : fd_(fd), path_(std::move(path)), pty_(pty), terminal_(terminal) {}

// The source is left with -1, which its destructor skips, so the descriptor is closed once.
FramePort::FramePort(FramePort&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)), pty_(other.pty_), terminal_(other.terminal_) {}

FramePort::~FramePort() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

FramePort FramePort::openPty() {
    const int master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (master < 0) {
        fail("posix_openpt");
    }
    FramePort port(master, {}, true, true);
    if (grantpt(master) != 0 || unlockpt(master) != 0) {
        fail("grantpt/unlockpt");
    }
    const char* name = ptsname(master);
    if (name == nullptr) {
        fail("ptsname");
    }
    port.path_ = name;
    // Raw settings live in the pair and outlast this open. Closing the slave again makes the master
    // report a hang-up until a reader opens it, which is how readerPresent() knows.
    const int slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave < 0) {
        fail("open " + port.path_);
    }
    // The slave descriptor has no owning object, so both the failure path and the normal path
    // close it by hand.
    try {
        makeRaw(slave, port.path_, B0);
    } catch (...) {
        ::close(slave);
        throw;
    }
    ::close(slave);
    return port;
}

FramePort FramePort::openDevice(const std::string& path, unsigned baud) {
    // Looked up before the open, so an unsupported rate throws without touching the device, and
    // does so even for a plain file.
    const speed_t speed = speedFor(baud);
    const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        fail("open " + path);
    }
    FramePort port(fd, path, false, isatty(fd) == 1);
    if (port.terminal_) {
        makeRaw(fd, path, speed);
    }
    return port;
}

bool FramePort::readerPresent() const {
    if (!pty_) {
        return true;
    }
    // A zero timeout makes this a pure query. POLLHUP is reported whether or not it is requested.
    pollfd p{fd_, POLLOUT, 0};
    return ::poll(&p, 1, 0) >= 0 && (p.revents & POLLHUP) == 0;
}

// After a partial write the rest is retried: if 30 of 42 bytes are taken, data moves on by 30 and
// length becomes 12. `stop` is looked at after an attempt that made no progress, so false can mean
// that part of the burst is already out.
bool FramePort::write(const std::uint8_t* data, std::size_t length, const volatile std::sig_atomic_t& stop) {
    while (length > 0) {
        const ssize_t n = ::write(fd_, data, length);
        if (n > 0) {
            data += n;
            length -= static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR) {
            fail("write " + path_);
        }
        if (stop) {
            return false;
        }
        // The 50 ms limit gets `stop` tested again even if the line stays full.
        pollfd p{fd_, POLLOUT, 0};
        ::poll(&p, 1, 50);
    }
    return true;
}

void FramePort::drain() {
    if (terminal_ && !pty_) {
        while (tcdrain(fd_) != 0 && errno == EINTR) {
        }
    }
}

} // namespace tl

namespace tl {

void FramePort::linger(std::chrono::milliseconds limit) {
    // Asked before the slave is opened below, because that open would itself end the hang-up and
    // look like a reader.
    if (!pty_ || !readerPresent()) {
        return;
    }
    const int slave = ::open(path_.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (slave < 0) {
        return;
    }
    // Bytes pass through the kernel's flip buffer before they count as queued: ask until two answers agree.
    const auto end = std::chrono::steady_clock::now() + limit;
    int emptyAnswers = 0;
    while (emptyAnswers < 2 && std::chrono::steady_clock::now() < end) {
        int queued = 0;
        if (::ioctl(slave, TIOCINQ, &queued) != 0) {
            break;
        }
        // Bytes seen again restart the count: answers of 0, 12, 0, 0 give 1, 0, 1, 2 and end the
        // wait.
        emptyAnswers = queued == 0 ? emptyAnswers + 1 : 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::close(slave);
}

} // namespace tl
