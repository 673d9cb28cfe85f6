// The demo firmware on the emulated STM32F100: USART1 frames reach the desktop decoder bit for bit.
#include "ChildProcess.h"
#include "TtyReader.h"
#include "demo_signals.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <bit>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

using namespace std::chrono_literals;
using tl::test::ChildProcess;
using tl::test::deadlineIn;
namespace fs = std::filesystem;

std::vector<std::uint32_t> bitsOf(const float* values, int count) {
    std::vector<std::uint32_t> bits;
    for (int c = 0; c < count; ++c) {
        bits.push_back(std::bit_cast<std::uint32_t>(values[c]));
    }
    return bits;
}

/// Reads from the monitor connection until `text` has come (true) or the deadline passes.
bool readUntil(int fd, const std::string& text, tl::test::Deadline deadline) {
    std::string got;
    while (got.find(text) == std::string::npos) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd p{fd, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) {
            return false;
        }
        char buf[256];
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0) {
            return false;
        }
        got.append(buf, static_cast<std::size_t>(n));
    }
    return true;
}

/// Gives one command to the QEMU monitor: waits for its prompt, sends, and waits for the next prompt.
bool monitorCommand(const std::string& socketPath, const std::string& command, tl::test::Deadline deadline) {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, socketPath.c_str(), sizeof addr.sun_path - 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    bool ok = fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
              readUntil(fd, "(qemu) ", deadline);
    if (ok) {
        const std::string line = command + "\n";
        ok = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size()) &&
             readUntil(fd, "\r\n(qemu) ", deadline);
    }
    if (fd >= 0) {
        ::close(fd);
    }
    return ok;
}

TEST(DemoFirmware, FramesFromTheEmulatedBoardDecodeBitExactly) {
    constexpr std::size_t kSignalFrames = 400;
    std::string tmpl = (fs::temp_directory_path() / "tl-demo-XXXXXX").string();
    const fs::path dir = ::mkdtemp(tmpl.data());
    const std::string monitor = (dir / "monitor.sock").string();

    {
        // -S: the CPU waits until the reader has the pty open, or QEMU would discard the first frames
        ChildProcess qemu({TL_QEMU_PATH, "-M", "stm32vldiscovery", "-display", "none", "-S", "-monitor",
                           "unix:" + monitor + ",server,nowait", "-serial", "pty", "-semihosting-config",
                           "enable=on,target=native", "-kernel", TL_DEMO_ELF});
        std::string pty;
        while (auto line = qemu.readStdoutLine(deadlineIn(20s))) {
            if (const auto at = line->find("/dev/pts/"); at != std::string::npos) {
                pty = line->substr(at, line->find_first_of(" )", at) - at);
                break;
            }
        }
        ASSERT_FALSE(pty.empty()) << "QEMU did not report its serial pty";

        tl::test::TtyReader reader(pty);
        ASSERT_TRUE(monitorCommand(monitor, "cont", deadlineIn(20s)));
        const auto& frames = reader.readFrames(DEMO_PATTERN_FRAMES + kSignalFrames, deadlineIn(120s));
        ASSERT_GE(frames.size(), DEMO_PATTERN_FRAMES + kSignalFrames); // a read may end past the last one wanted

        float values[DEMO_CHANNELS];
        for (int k = 0; k < DEMO_PATTERN_FRAMES; ++k) {
            demo_pattern(k, values);
            EXPECT_EQ(frames[static_cast<std::size_t>(k)].bits, bitsOf(values, DEMO_CHANNELS)) << "pattern frame " << k;
        }
        demo_state state;
        demo_init(&state);
        for (std::size_t i = 0; i < kSignalFrames; ++i) {
            demo_next(&state, values);
            ASSERT_EQ(frames[DEMO_PATTERN_FRAMES + i].bits, bitsOf(values, DEMO_CHANNELS)) << "signal frame " << i;
        }
        qemu.signal(SIGTERM);
        EXPECT_TRUE(qemu.wait(deadlineIn(20s)).has_value());
    }
    fs::remove_all(dir);
}

} // namespace
