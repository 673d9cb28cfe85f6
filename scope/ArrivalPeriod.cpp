#include "ArrivalPeriod.h"

namespace tl {

void ArrivalPeriod::observe(std::int64_t arrivalUs, std::size_t samples) {
    if (!started_ || samples < lastSamples_ || arrivalUs < lastUs_) {
        started_ = true;
        firstUs_ = lastUs_ = arrivalUs;
        firstSamples_ = lastSamples_ = samples;
        return;
    }
    if (samples == lastSamples_)
        return; // the tail of a frame: its sample comes with a later block
    lastUs_ = arrivalUs;
    lastSamples_ = samples;
}

double ArrivalPeriod::period() const {
    if (!started_ || lastSamples_ <= firstSamples_ || lastUs_ <= firstUs_)
        return 0;
    return static_cast<double>(lastUs_ - firstUs_) * 1e-6 / static_cast<double>(lastSamples_ - firstSamples_);
}

} // namespace tl
