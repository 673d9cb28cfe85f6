#pragma once
// Bottom-axis window of the main chart per horizontal mode, as plain arithmetic.

#include <array>
#include <cstdint>

namespace tl {

/// What the bottom axis should show: automatic spans all points, otherwise [min, max].
struct AxisWindow {
    bool automatic = true;
    double min = 0.0;
    double max = 0.0;
    bool operator==(const AxisWindow&) const = default;
};

/// The values are the stored settings numbers.
enum class HorizontalMode : int { AutomaticSpacing = 0, FixedScrolling = 1, FixedRefreshing = 2 };

inline constexpr std::array<int, 6> kPointsPerPageChoices{50, 100, 150, 200, 500, 1000};
inline constexpr int kDefaultPointsPerPage = 100;

/// 1 and 2 select the fixed modes; every other stored number means automatic spacing.
HorizontalMode horizontalModeFromStored(int stored);
int storedHorizontalMode(HorizontalMode mode);
bool isValidPointsPerPage(int points);

/// Holds the mode, the page size and the refreshing page flag, and moves the bottom window once per
/// plotted frame. The window is the truth between chart refreshes; the owner pushes it to the chart.
class HorizontalWindow {
public:
    HorizontalMode mode() const { return mode_; }
    /// Automatic spacing makes the axis automatic at once; a fixed mode waits for the next frame.
    void setMode(HorizontalMode mode);

    int pointsPerPage() const { return pointsPerPage_; }
    /// Takes one of kPointsPerPageChoices and returns true; any other number changes nothing.
    bool setPointsPerPage(int points);

    bool refreshPageOpen() const { return refreshPageOpen_; }
    const AxisWindow& bottom() const { return bottom_; }
    /// Replaces the window by what the chart shows (after a zoom); mode and page flag stay.
    void setBottom(const AxisWindow& window) { bottom_ = window; }
    void syncFromChart(double min, double max);

    /// Per-frame step; n is the sample index already advanced for the frame.
    void Update_Horizontal_Window(std::int32_t n);
    /// Clearing the chart: in a fixed mode the axis turns manual at [0, 0]; the page flag stays.
    void clearStep();

private:
    void scroll(std::int64_t n);
    void refresh(std::int64_t n);

    HorizontalMode mode_ = HorizontalMode::AutomaticSpacing;
    int pointsPerPage_ = kDefaultPointsPerPage;
    bool refreshPageOpen_ = false;
    AxisWindow bottom_;
};

} // namespace tl
