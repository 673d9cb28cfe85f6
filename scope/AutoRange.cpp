#include "AutoRange.h"

#include <cmath>

namespace tl {

AxisSpan automaticValueSpan(double lo, double hi, int axisPixels, int insetPixels) {
    if (lo == hi) {
        const double margin = lo != 0 ? std::abs(lo) * 0.1 : 1.0;
        lo -= margin;
        hi += margin;
    }
    // Widened by inset pixels of the final scale at each end: inset / (pixels - 2 inset) of the span.
    const int inner = axisPixels - 2 * insetPixels;
    if (inner > 0) {
        const double inset = (hi - lo) * insetPixels / inner;
        lo -= inset;
        hi += inset;
    }
    return {lo, hi};
}

} // namespace tl
