#include "HorizontalWindow.h"

#include <algorithm>

namespace tl {

HorizontalMode horizontalModeFromStored(int stored) {
    switch (stored) {
    case 1:
        return HorizontalMode::FixedScrolling;
    case 2:
        return HorizontalMode::FixedRefreshing;
    default:
        return HorizontalMode::AutomaticSpacing;
    }
}

int storedHorizontalMode(HorizontalMode mode) {
    return static_cast<int>(mode);
}

bool isValidPointsPerPage(int points) {
    return std::find(kPointsPerPageChoices.begin(), kPointsPerPageChoices.end(), points) != kPointsPerPageChoices.end();
}

void HorizontalWindow::setMode(HorizontalMode mode) {
    mode_ = mode;
    if (mode == HorizontalMode::AutomaticSpacing)
        bottom_.automatic = true;
}

bool HorizontalWindow::setPointsPerPage(int points) {
    if (!isValidPointsPerPage(points))
        return false;
    pointsPerPage_ = points;
    return true;
}

void HorizontalWindow::syncFromChart(double min, double max) {
    bottom_.min = min;
    bottom_.max = max;
}

void HorizontalWindow::Update_Horizontal_Window(std::int32_t n) {
    // 64-bit so that n + P cannot overflow near the end of the sample index's range.
    const std::int64_t wide = n;
    switch (mode_) {
    case HorizontalMode::AutomaticSpacing:
        refreshPageOpen_ = false;
        break;
    case HorizontalMode::FixedScrolling:
        scroll(wide);
        break;
    case HorizontalMode::FixedRefreshing:
        refresh(wide);
        break;
    }
}

void HorizontalWindow::scroll(std::int64_t n) {
    bottom_.automatic = false;
    refreshPageOpen_ = false;
    bottom_.min = static_cast<double>(std::max<std::int64_t>(n - pointsPerPage_, 0));
    bottom_.max = static_cast<double>(n);
}

void HorizontalWindow::refresh(std::int64_t n) {
    // An automatic axis starts at the first point (X = 0), so a page opened from it is always taken.
    const bool wasAutomatic = bottom_.automatic;
    bottom_.automatic = false;
    if (!refreshPageOpen_) {
        const double top = static_cast<double>(n + pointsPerPage_);
        // A page that would end below the shown minimum is refused; the old window serves as the page.
        if (wasAutomatic || top >= bottom_.min) {
            bottom_.max = top;
            bottom_.min = static_cast<double>(n);
        }
        refreshPageOpen_ = true;
    }
    if (static_cast<double>(n) >= bottom_.max)
        refreshPageOpen_ = false;
}

void HorizontalWindow::clearStep() {
    if (mode_ == HorizontalMode::AutomaticSpacing)
        return;
    bottom_.automatic = false;
    bottom_.min = 0.0;
    bottom_.max = 0.0;
}

} // namespace tl
