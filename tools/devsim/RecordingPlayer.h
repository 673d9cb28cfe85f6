#pragma once
// Plays a raw recording back into a port at its recorded timing.

#include "FramePort.h"

#include <csignal>
#include <cstdint>
#include <string>

namespace tl {

struct ReplayReport {
    std::uint64_t blocks = 0;
    std::uint64_t bytes = 0;
    double seconds = 0.0;
    bool damaged = false;
    std::string reason; ///< what stopped the replay early, for the user
};

class RecordingPlayer {
public:
    /// `speed` scales the recorded times (2 = twice as fast, 0 = no waiting); `stop` is raised by a
    /// signal handler.
    RecordingPlayer(std::string path, double speed, FramePort& port, const volatile std::sig_atomic_t& stop);

    /// Waits for a reader, then writes every block as one burst at its time. A damaged or cut
    /// recording is played up to the damage and reported.
    ReplayReport run();

private:
    std::string path_;
    double speed_;
    FramePort& port_;
    const volatile std::sig_atomic_t& stop_;
};

} // namespace tl
