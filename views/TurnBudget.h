#pragma once
// How many vertices a picture of the 3D chart may draw while the view moves.

#include <cstddef>

namespace tl {

/// The turning budget follows how long turned pictures take to reach the screen: when their running
/// average is over kFrameMs it shrinks by a third, when it is under kGrowBelowMs and the budget held
/// detail back it grows by a third. Single slow pictures do not move it. Stays within kMin ... kMax.
class TurnBudget {
public:
    static constexpr double kFrameMs = 30.0;
    static constexpr double kGrowBelowMs = 22.0;
    static constexpr std::size_t kMin = 4'000;
    static constexpr std::size_t kMax = 120'000;
    static constexpr std::size_t kStart = 30'000;

    std::size_t vertices() const { return budget_; }
    /// A turned picture took `ms` from drawing to the screen; `limited` when the budget left points out.
    void pictureTook(double ms, bool limited);

private:
    std::size_t budget_ = kStart;
    double averageMs_ = 0.0; ///< running average; 0 before the first picture
};

} // namespace tl
