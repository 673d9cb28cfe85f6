// The demo firmware on the emulated board streams from its USART1 pseudo-terminal into the main window.
#include "LiveFixture.h"
#include "demo_signals.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <csignal>
#include <cstring>
#include <filesystem>

namespace tl::test {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

bool readUntil(int fd, const std::string& text, Deadline deadline) {
    std::string got;
    while (got.find(text) == std::string::npos) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd p{fd, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0)
            return false;
        char buf[256];
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0)
            return false;
        got.append(buf, static_cast<std::size_t>(n));
    }
    return true;
}

/// One command on the QEMU monitor socket, prompt to prompt.
bool monitorCommand(const std::string& socketPath, const std::string& command, Deadline deadline) {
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
    if (fd >= 0)
        ::close(fd);
    return ok;
}

TEST_F(LiveFormTest, DemoFirmwareUnderQemuIsPlottedInTheWindow) {
    constexpr int kSignalFrames = 300;
    const std::string monitor = root_ + "/monitor.sock";
    // -S: the board waits until the window has the pty open, or QEMU would discard the first frames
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

    // published the way a simulator publishes its port, so that the window lists it
    fs::create_directories(portDir());
    ::chmod(portDir().c_str(), 0700);
    const std::string link = portDir() + "/qemu-usart1";
    fs::create_symlink(pty, link);

    selectAndOpen(link);
    ASSERT_TRUE(form->portOpen()) << messages.join(" | ").toStdString();
    ASSERT_TRUE(monitorCommand(monitor, "cont", deadlineIn(20s)));
    ASSERT_TRUE(waitUntil([&] { return form->sampleIndex() > DEMO_PATTERN_FRAMES + kSignalFrames; }, 120s))
        << "frames plotted: " << form->sampleIndex();
    EXPECT_EQ(form->linkStats().bytesDropped, 0u);

    float values[DEMO_CHANNELS];
    for (int k = 0; k < DEMO_PATTERN_FRAMES; ++k) {
        demo_pattern(k, values);
        for (int c = 0; c < DEMO_CHANNELS; ++c)
            EXPECT_EQ(std::bit_cast<std::uint32_t>(form->Chart1->trace(c).value(static_cast<std::size_t>(k))),
                      std::bit_cast<std::uint32_t>(values[c]))
                << "pattern frame " << k << " channel " << c + 1;
    }
    demo_state state;
    demo_init(&state);
    for (int i = 0; i < kSignalFrames; ++i) {
        demo_next(&state, values);
        const auto at = static_cast<std::size_t>(DEMO_PATTERN_FRAMES + i);
        for (int c = 0; c < DEMO_CHANNELS; ++c) {
            const float shown = form->Chart1->trace(c).value(at);
            ASSERT_TRUE(std::isfinite(shown)) << "signal frame " << i << " channel " << c + 1;
            ASSERT_EQ(std::bit_cast<std::uint32_t>(shown), std::bit_cast<std::uint32_t>(values[c]))
                << "signal frame " << i << " channel " << c + 1;
        }
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();

    pressPortButton();
    qemu.signal(SIGTERM);
    EXPECT_TRUE(qemu.wait(deadlineIn(20s)).has_value());
}

} // namespace
} // namespace tl::test
