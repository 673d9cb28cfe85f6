/*
 * Checks the rules behind a sub-chart: which sample window the horizontal axis shows, which value
 * range is tracked and drawn, and how the pane is split into rows. The axis cases replay a list of
 * sample indices, calling follow before take for each, and compare only the final window. The row
 * cases compare pixel sizes computed from a pane's width and height. Expected values are written
 * out by hand, so a change to a rounding or window rule shows up as a failing row.
 */
#include "RowLayout.h"
#include "SubChartAxes.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

struct AxisCase {
    const char* what;
    std::vector<std::int32_t> indices; ///< samples in order (follow, then take, for each)
    double lo, hi;
};

// The what text is printed on failure, because the generated test names carry only a number.
class SampleAxisTable : public ::testing::TestWithParam<AxisCase> {};

TEST_P(SampleAxisTable, WindowAfterTheSamples) {
    tl::SampleAxis axis;
    for (std::int32_t n : GetParam().indices) {
        axis.follow(n);
        axis.take(n);
    }
    EXPECT_DOUBLE_EQ(axis.range().lo, GetParam().lo) << GetParam().what;
    EXPECT_DOUBLE_EQ(axis.range().hi, GetParam().hi) << GetParam().what;
}

// Both ends are included, so run(1, 50) gives 50 indices; from greater than to gives an empty
// list.
std::vector<std::int32_t> run(std::int32_t from, std::int32_t to) {
    std::vector<std::int32_t> v;
    for (std::int32_t n = from; n <= to; ++n)
        v.push_back(n);
    return v;
}

std::vector<std::int32_t> join(std::vector<std::int32_t> a, const std::vector<std::int32_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The window is 50 wide once indices pass 50: after 120 it is 120 - 50 = 70 to 120. When the index
// restarts after 100, the window 50..100 first widens to 1..100 to take in points 1 to 3, and
// index 51 then replaces both ends with 1..51.
INSTANTIATE_TEST_SUITE_P(
    Samples, SampleAxisTable,
    ::testing::Values(AxisCase{"nothing yet", {}, 0, 50}, AxisCase{"up to 50 the minimum stays 0", run(1, 50), 0, 50},
                      AxisCase{"at 51 the minimum becomes 1", run(1, 51), 1, 51},
                      AxisCase{"a window 50 wide follows", run(1, 120), 70, 120},
                      AxisCase{"a gap after reopening", join(run(1, 10), run(200, 205)), 155, 205},
                      AxisCase{"index reset: the window widens to the new points", join(run(1, 100), run(1, 3)), 1,
                               100},
                      AxisCase{"index reset: followed again past 50", join(run(1, 100), run(1, 51)), 1, 51},
                      AxisCase{"index reset: and moving on", join(run(1, 100), run(1, 80)), 30, 80}));

// Sample 500 moves the window far from its start, so the 0..50 seen afterwards can only come from
// clear.
TEST(SampleAxis, ClearGoesBackToTheFirstWindow) {
    tl::SampleAxis axis;
    axis.follow(500);
    axis.take(500);
    axis.clear();
    EXPECT_EQ(axis.range(), (tl::TrackedRange{0, 50}));
}

TEST(TrackedRange, TakesInFiniteValuesOnlyAndNeverNarrows) {
    tl::TrackedRange r; // [0, 0] as after a clear: the range keeps 0 inside
    r.take(5);
    EXPECT_EQ(r, (tl::TrackedRange{0, 5}));
    // An infinity taken in could never leave again, since the range does not shrink.
    r.take(std::numeric_limits<double>::quiet_NaN());
    r.take(std::numeric_limits<double>::infinity());
    r.take(-std::numeric_limits<double>::infinity());
    EXPECT_EQ(r, (tl::TrackedRange{0, 5}));
    r.take(-2.5);
    // 1 already lies inside -2.5..5, so taking it must change neither end.
    r.take(1);
    EXPECT_EQ(r, (tl::TrackedRange{-2.5, 5}));
}

// A range with equal ends has no height to scale by, so 0..0 is drawn as -1..1, while 0..3 stays
// as it is.
TEST(DrawnValueRange, ASingleValueGetsOneUnitEitherSide) {
    EXPECT_EQ(tl::drawnValueRange({0, 0}), (tl::TrackedRange{-1, 1}));
    EXPECT_EQ(tl::drawnValueRange({0, 3}), (tl::TrackedRange{0, 3}));
}

struct RowCase {
    int width, height;
    int rowHeight, oddWidth, evenWidth;
};

class RowRule : public ::testing::TestWithParam<RowCase> {};

// The row height is a fifth of the height. The two widths are each about half, but need not add up
// to the whole: 785 gives 392 + 392, one pixel short, while 787 gives 393 + 394.
TEST_P(RowRule, RoundsToNearestWithTiesToEven) {
    const RowCase& c = GetParam();
    const tl::RowGeometry g = tl::rowGeometry(c.width, c.height);
    EXPECT_EQ(g.rowHeight, c.rowHeight);
    EXPECT_EQ(g.oddWidth, c.oddWidth);
    EXPECT_EQ(g.evenWidth, c.evenWidth);
}

INSTANTIATE_TEST_SUITE_P(Sizes, RowRule,
                         ::testing::Values(RowCase{784, 346, 69, 392, 392},    // design size: 69.2
                                           RowCase{785, 348, 70, 392, 392},    // 392.5 ties to 392, 69.6 rounds up
                                           RowCase{787, 347, 69, 393, 394},    // 393.5 ties to 394
                                           RowCase{1, 2, 0, 0, 0},             // 0.5 ties to 0, 0.4 rounds down
                                           RowCase{3, 3, 1, 1, 2},             // 1.5 ties to 2, 0.6 rounds up
                                           RowCase{1921, 1000, 200, 960, 960}, // 960.5 ties to 960
                                           RowCase{0, 0, 0, 0, 0}));

TEST(RowRule, RowsStackFromTheBottom) {
    // 346 px, rows of 69: the top row starts 1 px down, the bottom row ends at the bottom
    EXPECT_EQ(tl::rowTop(0, 346, 69), 1);
    // The fifth row, index 4, starts one row height above the bottom: 346 - 69 = 277.
    EXPECT_EQ(tl::rowTop(4, 346, 69), 277);
    // rows taller than a fifth overhang the top
    EXPECT_EQ(tl::rowTop(0, 8, 2), -2);
}

} // namespace
