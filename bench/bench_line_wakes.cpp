// bench_line_wakes: what one wake of a line reader costs on this machine, apart from any reading rule.
// A writer thread puts a ten-channel frame (42 bytes) into a pseudo-terminal every millisecond, as the
// simulator does at 1,000 frames/s; the reader waits in one of several ways and reads what is there.
// Prints the reader thread's CPU time per wake and per second.
//
//   bench_line_wakes [SECONDS [ROUNDS]]   (each way SECONDS in all, in ROUNDS interleaved slices)
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/epoll.h>
#include <sys/prctl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iterator>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// Time of the calling thread only, so the writer's work stays out of the figure. Both readings of
// a pair must come from the same thread.
double threadSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// Raw mode passes bytes unchanged and without waiting for a newline. For a blocking read, VMIN 1
// waits for a first byte, while VMIN 0 with VTIME 1 gives up after a tenth of a second.
void makeRaw(int fd, cc_t vmin = 0, cc_t vtime = 0) {
    termios t{};
    tcgetattr(fd, &t);
    cfmakeraw(&t);
    // Set after cfmakeraw, which may write its own VMIN and VTIME.
    t.c_cc[VMIN] = vmin;
    t.c_cc[VTIME] = vtime;
    tcsetattr(fd, TCSANOW, &t);
}

enum class Wait { Ppoll, PpollSlack, Ppoll5ms, PpollLong, Epoll, Sleep1ms, Sleep4ms, BlockingRead, TimedRead };
// Indexed by the value of Wait, so both lists must keep the same order.
constexpr const char* kNames[] = {"ppoll, 1 ms time-out",  "ppoll, 1 ms, 500 us slack", "ppoll, 5 ms time-out",
                                  "ppoll, 20 ms time-out", "epoll_wait, 1 ms time-out", "sleep 1 ms, then read",
                                  "sleep 4 ms, then read", "blocking read (VMIN 1)",    "blocking read (VTIME 1)"};

// Sums over all rounds of one way; main divides only at the end, so each slice weighs by its real
// length.
struct Tally {
    double cpu = 0, elapsed = 0;
    long wakes = 0, bytes = 0;
};

void run(Wait how, double seconds, Tally& tally) {
    int master = -1, slave = -1;
    char name[128] = {};
    if (openpty(&master, &slave, name, nullptr, nullptr) != 0) {
        std::perror("openpty");
        std::exit(1);
    }
    makeRaw(slave);
    // The blocking reads wait in read() itself: one system call per wake instead of two.
    const bool blocking = how == Wait::BlockingRead || how == Wait::TimedRead;
    // The waiting ways need O_NONBLOCK so that a wake without data returns from read() at once.
    const int fd = ::open(name, O_RDWR | O_NOCTTY | (blocking ? 0 : O_NONBLOCK));
    // Both descriptors name the same terminal, so this later call decides VMIN and VTIME.
    makeRaw(fd, how == Wait::BlockingRead ? 1 : 0, how == Wait::TimedRead ? 1 : 0);
    std::atomic<bool> stop{false};
    std::thread writer([&] {
        char frame[42];
        std::memset(frame, 0x24, sizeof frame);
        auto next = Clock::now();
        while (!stop.load()) {
            // Deadlines advance in fixed steps from the start, so one late wake does not shift the
            // frames after it.
            next += std::chrono::milliseconds(1);
            if (::write(master, frame, sizeof frame) < 0)
                break;
            std::this_thread::sleep_until(next);
        }
    });
    const int ep = epoll_create1(0);
    epoll_event ev{};
    ev.events = EPOLLIN;
    epoll_ctl(ep, EPOLL_CTL_ADD, fd, &ev);
    char buffer[4096];
    long wakes = 0, bytes = 0;
    ::prctl(PR_SET_TIMERSLACK, how == Wait::PpollSlack ? 500000UL : 0UL); // 0: the thread's default
    // Lets the writer thread get going before either clock is read.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const auto start = Clock::now();
    const double cpu0 = threadSeconds();
    while (Clock::now() - start < std::chrono::duration<double>(seconds)) {
        switch (how) {
        case Wait::Ppoll:
        case Wait::PpollSlack:
        case Wait::Ppoll5ms:
        case Wait::PpollLong: {
            pollfd p{fd, POLLIN, 0};
            // Data ends the wait early. Ppoll and PpollSlack both get 1 ms here and differ only in
            // the timer slack set above.
            const timespec timeout{0, how == Wait::Ppoll5ms ? 5000000L : how == Wait::PpollLong ? 20000000L : 1000000L};
            ::ppoll(&p, 1, &timeout, nullptr);
            break;
        }
        case Wait::Epoll: {
            epoll_event e{};
            ::epoll_wait(ep, &e, 1, 1);
            break;
        }
        case Wait::Sleep1ms:
        case Wait::Sleep4ms: {
            // The nap ignores arriving data: at one frame a millisecond, 4 ms gathers about four
            // frames, 168 bytes, for one read.
            const timespec nap{0, how == Wait::Sleep1ms ? 1000000L : 4000000L};
            ::clock_nanosleep(CLOCK_MONOTONIC, 0, &nap, nullptr);
            break;
        }
        case Wait::BlockingRead:
        case Wait::TimedRead:
            break;
        }
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        // A failed or empty read adds no bytes but still counts as a wake.
        bytes += got > 0 ? got : 0;
        ++wakes;
    }
    const double cpu = threadSeconds() - cpu0;
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    // The clocks are already read, so shutdown is not measured. The writer uses stop and master by
    // reference and must be joined before they go.
    stop = true;
    writer.join();
    ::close(ep);
    ::close(fd);
    ::close(slave);
    ::close(master);
    tally.cpu += cpu;
    tally.elapsed += elapsed;
    tally.wakes += wakes;
    tally.bytes += bytes;
}

} // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 8.0;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 1;
    constexpr Wait kWays[] = {Wait::Ppoll,    Wait::PpollSlack, Wait::Ppoll5ms,     Wait::PpollLong, Wait::Epoll,
                              Wait::Sleep1ms, Wait::Sleep4ms,   Wait::BlockingRead, Wait::TimedRead};
    Tally tallies[std::size(kWays)];
    // Rounds are the outer loop, so slow changes in the machine's speed spread over all ways: 8 s
    // in 4 rounds gives slices of 2 s.
    for (int r = 0; r < rounds; ++r)
        for (std::size_t i = 0; i < std::size(kWays); ++i)
            run(kWays[i], seconds / rounds, tallies[i]);
    for (std::size_t i = 0; i < std::size(kWays); ++i) {
        const Tally& t = tallies[i];
        // For example, 1,000 wakes/s at 5 us each come to 0.50 % of a core.
        std::printf("%-28s %6.0f wakes/s  %5.1f us CPU per wake  %5.2f %% of a core  (%ld bytes/s)\n",
                    kNames[int(kWays[i])], double(t.wakes) / t.elapsed, 1e6 * t.cpu / double(t.wakes),
                    100.0 * t.cpu / t.elapsed, long(double(t.bytes) / t.elapsed));
    }
    return 0;
}
