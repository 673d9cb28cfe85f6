#pragma once
// A program started by a test: stdout and stderr captured, ended by its pid when the test is done.

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tl::test {

using Deadline = std::chrono::steady_clock::time_point;
inline Deadline deadlineIn(std::chrono::milliseconds ms) {
    return std::chrono::steady_clock::now() + ms;
}

class ChildProcess {
public:
    /// Starts argv[0] (a path) with the extra environment entries NAME=VALUE. Throws std::runtime_error.
    explicit ChildProcess(const std::vector<std::string>& argv,
                          const std::vector<std::pair<std::string, std::string>>& env = {});
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    /// Kills the child if it still runs and reaps it.
    ~ChildProcess();

    pid_t pid() const { return pid_; }

    /// Next line of stdout (or stderr) without its newline; nullopt at end of stream or deadline.
    std::optional<std::string> readStdoutLine(Deadline deadline) { return readLine(out_, outBuf_, deadline); }
    std::optional<std::string> readStderrLine(Deadline deadline) { return readLine(err_, errBuf_, deadline); }

    void signal(int sig);

    /// Waits for the exit; the exit status, 128 + signal number when killed, nullopt at the deadline.
    std::optional<int> wait(Deadline deadline);

    /// Everything the child wrote to stderr that no readStderrLine took; call after wait().
    std::string drainStderr(Deadline deadline);

private:
    std::optional<std::string> readLine(int fd, std::string& buf, Deadline deadline);

    pid_t pid_ = -1;
    int out_ = -1;
    int err_ = -1;
    std::string outBuf_;
    std::string errBuf_;
    std::optional<int> status_;
};

} // namespace tl::test
