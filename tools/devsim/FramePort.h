#pragma once
// Where the simulator's bytes go: a pseudo-terminal of its own, or a device path it was given.

#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <string>

namespace tl {

class FramePort {
public:
    /// A new pseudo-terminal in raw mode; path() is its slave side, for the reader to open.
    static FramePort openPty();
    /// An existing device or file; a terminal is put into raw mode 8N1 at `baud`. Throws std::runtime_error.
    static FramePort openDevice(const std::string& path, unsigned baud);

    FramePort(FramePort&& other) noexcept;
    FramePort& operator=(FramePort&&) = delete;
    FramePort(const FramePort&) = delete;
    ~FramePort();

    const std::string& path() const { return path_; }
    bool isPty() const { return pty_; }

    /// True when somebody could hear the bytes: always for a device, for a pty while its slave is open.
    bool readerPresent() const;

    /// Writes all bytes as one burst; waits while the line is full. False when `stop` is raised meanwhile.
    /// Throws std::runtime_error on an I/O error.
    bool write(const std::uint8_t* data, std::size_t length, const volatile std::sig_atomic_t& stop);

    /// Waits until written bytes have left a serial port, so that a following pause is real silence.
    void drain();

    /// Before closing a pty: waits up to `limit` for the reader to take what is still queued, because
    /// closing the master discards it.
    void linger(std::chrono::milliseconds limit);

private:
    FramePort(int fd, std::string path, bool pty, bool terminal);

    int fd_ = -1;
    std::string path_;
    bool pty_ = false;
    bool terminal_ = false;
};

} // namespace tl
