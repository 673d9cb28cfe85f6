#pragma once
// The automatic value range of the main chart, without the chart.

#include "ZoomHistory.h"

namespace tl {

/// Range that shows finite extremes lo <= hi on an axis `axisPixels` long with both kept `insetPixels`
/// inside its ends; a single value gets a margin of 10 % of its size (1 for zero) either side first.
AxisSpan automaticValueSpan(double lo, double hi, int axisPixels, int insetPixels);

} // namespace tl
