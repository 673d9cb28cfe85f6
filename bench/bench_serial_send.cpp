// What SerialLink::send costs the caller (the window thread) on a real pseudo-terminal: a set command's
// 7 bytes on a line the device drains, and on a line the device never reads (the queue full, refused).
#include "SerialLink.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <thread>
#include <unistd.h>

namespace {

/// A pseudo-terminal whose master is read by a thread of its own while `draining`.
struct Device {
    int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    std::atomic<bool> draining{true};
    std::atomic<bool> stop{false};
    std::thread reader;
    Device() {
        ::grantpt(master);
        ::unlockpt(master);
        reader = std::thread([this] {
            char buffer[4096];
            while (!stop) {
                pollfd p{master, POLLIN, 0};
                if (draining && ::poll(&p, 1, 10) == 1 && (p.revents & POLLIN))
                    (void)::read(master, buffer, sizeof buffer);
                else if (!draining)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    }
    ~Device() {
        stop = true;
        reader.join();
        ::close(master);
    }
    QString slave() const { return QString::fromLocal8Bit(::ptsname(master)); }
};

const QByteArray kCommand("\x40\x01\x00\x00\x20\x40\x29", 7);

void BM_SendOnADrainedLine(benchmark::State& state) {
    Device device;
    tl::SerialLink link;
    if (!link.open(device.slave(), 115200).ok) {
        state.SkipWithError("open failed");
        return;
    }
    // Timed call by call: a refused send (the writer behind) is counted and the line given time to drain.
    std::int64_t refused = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const bool sent = link.send(kCommand);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (!sent) {
            ++refused;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }
    state.counters["refused"] = double(refused);
}
BENCHMARK(BM_SendOnADrainedLine)->UseManualTime()->Iterations(200000);

void BM_SendOnAStalledLine(benchmark::State& state) {
    Device device;
    device.draining = false;
    tl::SerialLink link;
    if (!link.open(device.slave(), 115200).ok) {
        state.SkipWithError("open failed");
        return;
    }
    std::int64_t refused = 0;
    for (auto _ : state)
        refused += link.send(kCommand) ? 0 : 1;
    state.counters["refused"] = double(refused);
}
BENCHMARK(BM_SendOnAStalledLine);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
