#pragma once
#include <cstdint>

namespace tl {

/// Health of the serial link as seen by the frame decoder.
struct LinkStats {
    std::uint64_t framesAccepted = 0;
    std::uint64_t bytesDropped = 0; ///< bytes discarded while hunting for a frame
    std::uint64_t resyncs = 0;      ///< times a locked stream was lost and hunting began again
    std::uint64_t blocks = 0;       ///< blocks fed
};

} // namespace tl
