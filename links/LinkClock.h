#pragma once
// The arrival time every link stamps its blocks with.

#include <QtGlobal>

#include <chrono>

namespace tl {

/// Steady-clock microseconds, the time base of ByteLink::blockReceived.
inline qint64 linkArrivalUs() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace tl
