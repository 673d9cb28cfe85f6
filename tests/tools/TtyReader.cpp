#include "TtyReader.h"

#include "FrameFormat.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace tl::test {

TtyReader::TtyReader(const std::string& path) {
    fd_ = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) {
        throw std::runtime_error("open " + path + ": " + std::strerror(errno));
    }
    termios t{};
    if (tcgetattr(fd_, &t) == 0) {
        cfmakeraw(&t);
        tcsetattr(fd_, TCSANOW, &t);
    }
}

TtyReader::~TtyReader() {
    ::close(fd_);
}

const std::vector<DecodedFrame>& TtyReader::readFrames(std::size_t count, Deadline deadline) {
    std::uint8_t block[1024];
    while (frames_.size() < count) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            break;
        }
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) {
            continue;
        }
        const ssize_t n = ::read(fd_, block, sizeof block);
        if (n > 0) {
            bytes_ += static_cast<std::uint64_t>(n);
            decoder_.feed(block, static_cast<std::size_t>(n), *this);
        } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
            break; // the writer has gone (EIO on a pseudo-terminal)
        }
    }
    return frames_;
}

void TtyReader::onFrame(const std::uint8_t* frame, std::uint16_t length) {
    DecodedFrame f{length, {}};
    for (int k = 0; k < tl::frame::channelsFor(length); ++k) {
        f.bits.push_back(std::bit_cast<std::uint32_t>(tl::frame::channelValue(frame, k)));
    }
    frames_.push_back(std::move(f));
}

} // namespace tl::test
