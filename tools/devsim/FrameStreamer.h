#pragma once
// The simulated device's send loop: frames built by Tracelynx_DP, bursts, silences, optional faults.

#include "DevSimOptions.h"
#include "FramePort.h"
#include "Waveforms.h"

#include <csignal>
#include <cstdint>
#include <functional>
#include <vector>

namespace tl {

struct DevSimReport {
    std::uint64_t frames = 0;
    std::uint64_t bytes = 0; ///< every byte written, garbage included
    std::uint64_t split = 0;
    std::uint64_t merged = 0; ///< bursts that carried two frames
    std::uint64_t garbageBursts = 0;
    double seconds = 0.0;
};

class FrameStreamer {
public:
    /// `stop` is raised by a signal handler; the loop ends soon after.
    FrameStreamer(const DevSimOptions& options, FramePort& port, const volatile std::sig_atomic_t& stop);

    /// Sends until the count or duration is reached or `stop` is raised; `progress` runs about once a second.
    DevSimReport run(const std::function<void(const DevSimReport&)>& progress);

private:
    void appendFrame(std::vector<std::uint8_t>& burst);
    bool send(const std::uint8_t* data, std::size_t length);
    void pause(unsigned microseconds);
    void sendGarbage();

    DevSimOptions options_;
    FramePort& port_;
    const volatile std::sig_atomic_t& stop_;
    Waveforms waves_;
    std::uint32_t garbageSeed_ = 0x2545F491u;
    DevSimReport report_;
};

} // namespace tl
