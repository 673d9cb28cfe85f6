#include "TurnBudget.h"

#include <algorithm>

namespace tl {

void TurnBudget::pictureTook(double ms, bool limited) {
    averageMs_ = averageMs_ == 0.0 ? ms : 0.7 * averageMs_ + 0.3 * ms;
    if (averageMs_ > kFrameMs)
        budget_ = budget_ / 3 * 2;
    else if (limited && averageMs_ < kGrowBelowMs)
        budget_ = budget_ / 3 * 4;
    else
        return;
    budget_ = std::clamp(budget_, kMin, kMax);
    // The next pictures are drawn at the new budget: judge them on their own.
    averageMs_ = 0.0;
}

} // namespace tl
