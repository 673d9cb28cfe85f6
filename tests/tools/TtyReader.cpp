/*
 * Reads a terminal in raw mode and sorts its bytes into frames and text lines. Both reading
 * methods work through readBlock(), which hands a block first to the decoder, whose frames come
 * back through onFrame(), and then to scanText(). The frames, lines and byte count add up over the
 * life of the object, so a count given to readFrames() is a total and not a number of further
 * frames.
 */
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
    // O_NOCTTY keeps the device from becoming the test's controlling terminal, and O_CLOEXEC keeps
    // child processes started later from holding the line open.
    fd_ = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) {
        throw std::runtime_error("open " + path + ": " + std::strerror(errno));
    }
    termios t{};
    if (tcgetattr(fd_, &t) == 0) {
        // Raw mode stops the terminal layer from echoing, translating line ends or acting on
        // control characters, which would alter binary frames.
        cfmakeraw(&t);
        tcsetattr(fd_, TCSANOW, &t);
    }
}

TtyReader::~TtyReader() {
    ::close(fd_);
}

// True means that reading may go on, not that data came: after a poll timeout the next call finds
// the deadline passed and returns false.
bool TtyReader::readBlock(Deadline deadline) {
    std::uint8_t block[1024];
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
        return false;
    }
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) {
        return true;
    }
    const ssize_t n = ::read(fd_, block, sizeof block);
    if (n > 0) {
        bytes_ += static_cast<std::uint64_t>(n);
        decoder_.feed(block, static_cast<std::size_t>(n), *this);
        scanText(block, static_cast<std::size_t>(n));
        return true;
    }
    return n < 0 && (errno == EAGAIN || errno == EINTR); // else the writer has gone (EIO on a pseudo-terminal)
}

const std::vector<DecodedFrame>& TtyReader::readFrames(std::size_t count, Deadline deadline) {
    // One block may complete several frames, so the list can end up longer than `count`.
    while (frames_.size() < count && readBlock(deadline)) {
    }
    return frames_;
}

bool TtyReader::readUntilLine(const std::string& prefix, Deadline deadline) {
    // Lines collected before this call are not looked at, even if they came in the same block as
    // an earlier match.
    std::size_t seen = lines_.size();
    while (readBlock(deadline)) {
        for (; seen < lines_.size(); ++seen) {
            if (lines_[seen].text.rfind(prefix, 0) == 0) {
                return true;
            }
        }
    }
    return false;
}

bool TtyReader::write(const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno != EAGAIN && errno != EINTR) {
            return false;
        }
        // A partial write continues after the bytes already taken; EAGAIN and EINTR add nothing
        // and the rest is tried again.
        done += n > 0 ? static_cast<std::size_t>(n) : 0u;
    }
    return true;
}

// Frame bytes may hold '#' by chance: a candidate line ends at the first byte that is not printable ASCII.
void TtyReader::scanText(const std::uint8_t* data, std::size_t length) {
    static const std::string start = "#TLX ";
    for (std::size_t i = 0; i < length; ++i) {
        const char c = static_cast<char>(data[i]);
        // The length of partial_ is the state: empty between lines, shorter than the start text
        // while that is being matched, and the line itself after that. It is a member, so a line
        // may be spread over several blocks.
        if (partial_.empty()) {
            if (c == '#') {
                partial_ = "#";
            }
        } else if (partial_.size() < start.size()) {
            // On a mismatch a '#' begins a new candidate, so "##TLX " is still recognised.
            partial_ = c == start[partial_.size()] ? partial_ + c : std::string(c == '#' ? "#" : "");
        } else if (c == '\r') {
            // The CR is kept as a mark that LF must follow; it is removed when the line is stored,
            // and any other byte discards the line.
            partial_ += c;
        } else if (partial_.back() == '\r') {
            if (c == '\n') {
                partial_.pop_back();
                lines_.push_back({partial_, frames_.size()});
            }
            partial_.clear();
        } else if (c >= 0x20 && c < 0x7F) {
            partial_ += c;
        } else {
            partial_.clear();
        }
    }
}

void TtyReader::onFrame(const std::uint8_t* frame, std::uint16_t length) {
    DecodedFrame f{length, {}};
    for (int k = 0; k < tl::frame::channelsFor(length); ++k) {
        // Keeping the bits preserves NaN payloads and the sign of zero for exact comparison.
        f.bits.push_back(std::bit_cast<std::uint32_t>(tl::frame::channelValue(frame, k)));
    }
    frames_.push_back(std::move(f));
}

} // namespace tl::test
