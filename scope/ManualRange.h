#pragma once
// Rules of the manual vertical range dialog, free of widgets.

#include <optional>

namespace tl {

/// A fixed left-axis range as accepted by the dialog.
struct ManualRange {
    double min = 0.0;
    double max = 0.0;
    bool inverted = false;
    bool operator==(const ManualRange&) const = default;
};

/// The range to apply, or nothing when max is not greater than min (NaN included).
std::optional<ManualRange> validateManualRange(double max, double min, bool inverted);

/// The minimum that follows a new maximum: its negation, with 0 kept as +0 so the edit never shows "-0.00".
double mirroredMinimum(double max);

} // namespace tl
