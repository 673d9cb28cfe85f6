/*
 * Starts a program with its stdout and stderr on two pipes, and lets a test read them, send
 * signals and wait for the exit, each wait bounded by a deadline. `status_` stays empty until the
 * child has been reaped; from then on its pid may belong to another process, so signal() and the
 * destructor check it first.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <thread>

namespace tl::test {
namespace {

int msLeft(Deadline deadline) {
    // Clamped at 0 because poll() takes a negative timeout as "wait forever".
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

} // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv,
                           const std::vector<std::pair<std::string, std::string>>& env) {
    int out[2], err[2];
    // Close-on-exec keeps the pipe ends out of the new program; the dup2() copies do not inherit
    // the flag.
    if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) {
        throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
    }
    std::vector<char*> args;
    for (const auto& a : argv) {
        args.push_back(const_cast<char*>(a.c_str()));
    }
    args.push_back(nullptr);
    pid_ = fork();
    if (pid_ < 0) {
        throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
    }
    if (pid_ == 0) {
        dup2(out[1], STDOUT_FILENO);
        dup2(err[1], STDERR_FILENO);
        for (const auto& [name, value] : env) {
            setenv(name.c_str(), value.c_str(), 1);
        }
        // execv() returns only on failure. _exit() then skips the exit handlers and stream buffers
        // inherited from the parent.
        execv(args[0], args.data());
        _exit(127);
    }
    // While the parent held a write end, its reads would never see end of file.
    close(out[1]);
    close(err[1]);
    out_ = out[0];
    err_ = err[0];
}

ChildProcess::~ChildProcess() {
    if (!status_) {
        ::kill(pid_, SIGKILL);
        int st;
        while (waitpid(pid_, &st, 0) < 0 && errno == EINTR) {
        }
    }
    close(out_);
    close(err_);
}

void ChildProcess::signal(int sig) {
    if (!status_) {
        ::kill(pid_, sig);
    }
}

std::optional<int> ChildProcess::wait(Deadline deadline) {
    while (!status_) {
        int st = 0;
        const pid_t r = waitpid(pid_, &st, WNOHANG);
        if (r == pid_) {
            // Death by signal becomes 128 plus its number, so SIGKILL (9) gives 137.
            status_ = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
        } else if (std::chrono::steady_clock::now() >= deadline) {
            break;
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    return status_;
}

// Bytes after the newline stay in `buf` for the next call: "ab\ncd" returns "ab" and leaves "cd".
// On timeout or end of file an unfinished line stays there too.
std::optional<std::string> ChildProcess::readLine(int fd, std::string& buf, Deadline deadline) {
    for (;;) {
        if (const auto nl = buf.find('\n'); nl != std::string::npos) {
            std::string line = buf.substr(0, nl);
            buf.erase(0, nl + 1);
            return line;
        }
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, msLeft(deadline)) <= 0) {
            return std::nullopt;
        }
        char chunk[512];
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n <= 0) {
            return std::nullopt;
        }
        buf.append(chunk, static_cast<std::size_t>(n));
    }
}

// Collects until end of file or the deadline, starting with what was already buffered.
std::string ChildProcess::drainStderr(Deadline deadline) {
    std::string all = std::move(errBuf_);
    errBuf_.clear();
    for (;;) {
        pollfd p{err_, POLLIN, 0};
        if (::poll(&p, 1, msLeft(deadline)) <= 0) {
            return all;
        }
        char chunk[512];
        const ssize_t n = ::read(err_, chunk, sizeof chunk);
        if (n <= 0) {
            return all;
        }
        all.append(chunk, static_cast<std::size_t>(n));
    }
}

} // namespace tl::test
