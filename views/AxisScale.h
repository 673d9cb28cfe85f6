#pragma once
// Axis ranges and label positions of the 3D chart, and the label texts.

#include <string>
#include <vector>

namespace tl {

struct AxisRange {
    double min = 0.0, max = 1.0;
    double span() const { return max - min; }
};

/// The automatic range for data from `lo` to `hi`: the data's own range, widened around a single
/// value (or no data) so that the axis always has a length. Non-finite input gives 0 ... 1.
AxisRange automaticRange(double lo, double hi, bool empty);

/// Label values: the multiples of a 1-2-5 step inside `range`, about `wanted` of them.
std::vector<double> axisLabels(const AxisRange& range, int wanted = 5);

/// "0.#": at most one decimal, no trailing zero, no minus sign on a value that rounds to zero.
std::string bottomLabelText(double v);
/// "#,##0.###": thousands grouped with commas, at most three decimals.
std::string valueLabelText(double v);

} // namespace tl
