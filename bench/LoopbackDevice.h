#pragma once
// A device on loopback for the benchmarks: ten-channel frames paced every millisecond over TCP.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

namespace tl::bench {

constexpr int kDeviceChannels = 10;
constexpr std::size_t kDeviceFrameBytes = 2 + 4 * kDeviceChannels;

/// Frame n: channel c carries n % 1000 + c.
inline void makeDeviceFrame(std::uint64_t n, std::uint8_t* out) {
    out[0] = 0x24;
    for (int c = 0; c < kDeviceChannels; ++c) {
        const float v = float(n % 1000) + float(c);
        std::memcpy(out + 1 + 4 * c, &v, 4);
    }
    out[kDeviceFrameBytes - 1] = std::uint8_t(kDeviceFrameBytes - 1);
}

/// Calls `sendFrames(first, count)` every millisecond with the frames due by then, for `seconds`;
/// returns the frames sent (fewer when sendFrames returns false).
template <typename F> std::uint64_t pace(double rate, double seconds, F&& sendFrames) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    std::uint64_t sent = 0;
    for (auto tick = start;; tick += std::chrono::milliseconds(1)) {
        std::this_thread::sleep_until(tick);
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        const auto due = std::uint64_t(std::min(elapsed, seconds) * rate);
        if (due > sent) {
            if (!sendFrames(sent, due - sent))
                break;
            sent = due;
        }
        if (elapsed >= seconds)
            break;
    }
    return sent;
}

/// Listens on 127.0.0.1 (a free port); the first client gets `rate` frames/s for `seconds`, then the
/// device closes the connection and stops listening, so a reconnect finds nobody.
class TcpDevice {
public:
    bool listen() {
        server_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (::bind(server_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(server_, 1) != 0 ||
            ::getsockname(server_, reinterpret_cast<sockaddr*>(&a), &len) != 0)
            return false;
        port_ = ntohs(a.sin_port);
        return true;
    }
    std::uint16_t port() const { return port_; }

    void start(double rate, double seconds) {
        thread_ = std::thread([this, rate, seconds] {
            const int c = ::accept(server_, nullptr, nullptr);
            ::close(server_);
            std::vector<std::uint8_t> buf;
            sent = pace(rate, seconds, [&](std::uint64_t first, std::uint64_t n) {
                buf.resize(n * kDeviceFrameBytes);
                for (std::uint64_t i = 0; i < n; ++i)
                    makeDeviceFrame(first + i, &buf[i * kDeviceFrameBytes]);
                for (std::size_t at = 0; at < buf.size();) {
                    const ssize_t w = ::send(c, buf.data() + at, buf.size() - at, MSG_NOSIGNAL);
                    if (w <= 0)
                        return false;
                    at += std::size_t(w);
                }
                return true;
            });
            ::close(c);
            finished = true;
        });
    }
    /// Waits until the device has sent its frames and closed the connection.
    void join() {
        if (thread_.joinable())
            thread_.join();
    }
    ~TcpDevice() { join(); }

    std::atomic<std::uint64_t> sent{0};
    std::atomic<bool> finished{false};

private:
    int server_ = -1;
    std::uint16_t port_ = 0;
    std::thread thread_;
};

} // namespace tl::bench
