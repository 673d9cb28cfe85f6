/*
 * Feeds value extremes and an axis length in pixels to tl::automaticValueSpan and checks the span
 * that comes back, first against fixed numbers, then by converting the margin back to pixels.
 */
#include "AutoRange.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct Case {
    const char* name;
    double lo, hi;
    int pixels, inset;
    double wantLo, wantHi;
};

TEST(AutoRange, ExtremesEndUpInsetPixelsInside) {
    // For "spread", 104 pixels less 2 at each end leave 100 for 10 units, so 2 pixels are 0.2 and
    // the span is -0.2 to 10.2.
    const Case cases[] = {
        {"spread", 0, 10, 104, 2, -0.2, 10.2},
        {"single value: 10 % either side", 5, 5, 104, 2, 4.48, 5.52},
        {"single negative value", -20, -20, 104, 2, -22.08, -17.92},
        {"zero: 1 either side", 0, 0, 104, 2, -1.04, 1.04},
        {"axis too short for the inset", 0, 10, 4, 2, 0, 10},
        {"no inset", -3, 7, 500, 0, -3, 7},
    };
    for (const Case& c : cases) {
        const tl::AxisSpan s = tl::automaticValueSpan(c.lo, c.hi, c.pixels, c.inset);
        EXPECT_NEAR(s.lower, c.wantLo, 1e-12) << c.name;
        EXPECT_NEAR(s.upper, c.wantHi, 1e-12) << c.name;
        if (c.pixels > 2 * c.inset && c.inset > 0) { // the extremes map inset pixels from the ends
            const double perPixel = (s.upper - s.lower) / c.pixels;
            // Repeats the widening of a single value: 5 starts from 4.5, and abs() makes -20 go
            // down to -22.
            const double lo = c.lo == c.hi ? (c.lo != 0 ? c.lo - std::abs(c.lo) * 0.1 : -1) : c.lo;
            EXPECT_NEAR((lo - s.lower) / perPixel, c.inset, 1e-9) << c.name;
        }
    }
}

} // namespace
