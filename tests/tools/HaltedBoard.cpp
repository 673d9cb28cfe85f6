/*
 * Starts QEMU with its CPU stopped and controls it through the monitor's Unix socket. The
 * constructor reads QEMU's stdout until it finds the pseudo-terminal's path; the caller opens that
 * path and then calls cont(), which lets the firmware write. A monitor command makes its own
 * connection and closes it again, so no connection is held between calls. stop() does not use the
 * monitor: it signals the process and waits for it.
 */
#include "HaltedBoard.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>

namespace tl::test {

namespace {

using namespace std::chrono_literals;

/// Reads from the monitor connection until `text` has come (true) or the deadline passes.
bool readUntil(int fd, const std::string& text, Deadline deadline) {
    // The text may arrive split over several reads, so what has come is collected and searched as
    // a whole.
    std::string got;
    while (got.find(text) == std::string::npos) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd p{fd, POLLIN, 0};
        // The remaining time is tested first because a negative timeout would make poll wait
        // without limit.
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

/// Gives one command to the QEMU monitor: waits for its prompt, sends, and waits for the next prompt.
bool monitorCommand(const std::string& socketPath, const std::string& command, Deadline deadline) {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // The address was zero-filled and the last byte is left alone, so the path stays terminated.
    std::strncpy(addr.sun_path, socketPath.c_str(), sizeof addr.sun_path - 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    bool ok = fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
              readUntil(fd, "(qemu) ", deadline);
    if (ok) {
        const std::string line = command + "\n";
        // A short write counts as failure. The leading CR LF asks for a prompt at the start of a
        // new line, which comes once the command is done.
        ok = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size()) &&
             readUntil(fd, "\r\n(qemu) ", deadline);
    }
    if (fd >= 0)
        ::close(fd);
    return ok;
}

} // namespace

HaltedBoard::HaltedBoard(const std::string& qemu, const std::string& elf, const std::string& workDir)
    : monitor_(workDir + "/monitor.sock"), qemu_({qemu, "-M", "stm32vldiscovery", "-display", "none", "-S", "-monitor",
                                                  "unix:" + monitor_ + ",server,nowait", "-serial", "pty",
                                                  "-semihosting-config", "enable=on,target=native", "-kernel", elf}) {
    // The deadline is renewed for each line. If the output ends or pauses too long before a path
    // appears, pty_ stays empty.
    while (auto line = qemu_.readStdoutLine(deadlineIn(20s))) {
        if (const auto at = line->find("/dev/pts/"); at != std::string::npos) {
            // The path ends at a space or a closing parenthesis; when neither follows, the rest of
            // the line is taken. "redirected to /dev/pts/5 (label serial0)" gives /dev/pts/5.
            pty_ = line->substr(at, line->find_first_of(" )", at) - at);
            break;
        }
    }
}

bool HaltedBoard::cont(Deadline deadline) {
    return monitorCommand(monitor_, "cont", deadline);
}

bool HaltedBoard::stop(Deadline deadline) {
    qemu_.signal(SIGTERM);
    return qemu_.wait(deadline).has_value();
}

} // namespace tl::test
