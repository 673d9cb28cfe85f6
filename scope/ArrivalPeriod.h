#pragma once
// A sample period estimated from when the link's blocks arrived, for captures that name none.

#include <cstddef>
#include <cstdint>

namespace tl {

/// Each observation is a block's arrival time with the number of samples held after it; the period
/// is the time between the first and the latest block that brought samples over the samples between,
/// so the link's burstiness averages out as the capture grows. A sample count that went down
/// (the chart was cleared) starts the estimate afresh.
class ArrivalPeriod {
public:
    void observe(std::int64_t arrivalUs, std::size_t samples);
    void reset() { *this = ArrivalPeriod(); }
    /// Seconds per sample; 0 until two observations lie apart in both time and samples.
    double period() const;

private:
    bool started_ = false;
    std::int64_t firstUs_ = 0, lastUs_ = 0;
    std::size_t firstSamples_ = 0, lastSamples_ = 0;
};

} // namespace tl
