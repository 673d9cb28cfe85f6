/*
 * Drives a HorizontalWindow through scripted frames, clears, page sizes and mode changes, and
 * compares its bottom axis and page flag with the expected values after each step. Every script
 * runs on a fresh model, so state passes from step to step within one case but not from case to
 * case. Separate tests cover the defaults, the conversion of stored mode numbers, the accepted
 * page sizes and a window pushed in from the chart. The last two tests check how a manual range is
 * validated and how a maximum is mirrored into a minimum.
 */
#include "HorizontalWindow.h"
#include "ManualRange.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

using tl::AxisWindow;
using tl::HorizontalMode;
using tl::HorizontalWindow;

enum class Op { Frames, Clear, Page, Mode };

/// One action on the model and, optionally, what the window and the page flag must be afterwards.
/// Frames runs the sample indices from..to in order; an automatic expectation checks only the flag.
struct Step {
    Op op;
    // Its meaning depends on op: the first index for Frames, the page size for Page, the numeric
    // value of the mode for Mode. Clear leaves it at 0.
    std::int32_t from = 0;
    // Read for Frames only, where it is inclusive; from equal to to runs one frame.
    std::int32_t to = 0;
    // An empty optional means that nothing is compared after the step, so a step may serve only to
    // move the model on.
    std::optional<AxisWindow> window = std::nullopt;
    std::optional<bool> pageOpen = std::nullopt;
};

Step frames(std::int32_t from, std::int32_t to, std::optional<AxisWindow> w = {}, std::optional<bool> open = {}) {
    return {Op::Frames, from, to, w, open};
}
Step frame(std::int32_t n, std::optional<AxisWindow> w = {}, std::optional<bool> open = {}) {
    return frames(n, n, w, open);
}
Step clear(std::optional<AxisWindow> w = {}, std::optional<bool> open = {}) {
    return {Op::Clear, 0, 0, w, open};
}
Step page(int p, std::optional<AxisWindow> w = {}) {
    return {Op::Page, p, 0, w, {}};
}
// The mode travels as an integer in from, and the parameterised test casts it back.
Step mode(HorizontalMode m, std::optional<AxisWindow> w = {}) {
    return {Op::Mode, static_cast<int>(m), 0, w, {}};
}

constexpr AxisWindow manual(double lo, double hi) {
    return {false, lo, hi};
}
// The two zeros are fillers that the step test does not compare.
constexpr AxisWindow automatic() {
    return {true, 0, 0};
}

struct Case {
    std::string name;
    HorizontalMode start;
    std::vector<Step> steps;
};

constexpr auto kScroll = HorizontalMode::FixedScrolling;
constexpr auto kRefresh = HorizontalMode::FixedRefreshing;
constexpr auto kAuto = HorizontalMode::AutomaticSpacing;

// The rows share a few rules, shown here for 100 points. Scrolling keeps the newest index at the
// right: index 250 gives 150 to 250, and up to index 100 the left end stays at 0. Refreshing opens
// a page at the index that arrives, so 1 gives 1 to 101; reaching 101 closes the page but leaves
// its window, and 102 opens 102 to 202.
const std::vector<Case>& cases() {
    // Two rows need a closer look. After a clear the window is 0 to 0 with the flag still set, so
    // frame 1 is already past the maximum and only closes the page; frame 2 opens 2 to 102. With
    // 102 to 202 on the axis, frame 1 would need 1 to 101, which ends below the current minimum
    // and is refused although the flag opens; frame 2 would end exactly at 102 and is taken.
    static const std::vector<Case> table = {
        {"ScrollingGrowsThenSlides",
         kScroll,
         {frame(1, manual(0, 1), false), frames(2, 100, manual(0, 100)), frame(101, manual(1, 101)),
          frames(102, 250, manual(150, 250), false)}},
        {"RefreshingOpensHoldsClosesAndReopens",
         kRefresh,
         {frame(1, manual(1, 101), true), frames(2, 100, manual(1, 101), true), frame(101, manual(1, 101), false),
          frame(102, manual(102, 202), true)}},
        {"ClearWhilePageOpenKeepsFlag",
         kRefresh,
         {frames(1, 50, manual(1, 101), true), clear(manual(0, 0), true), frame(1, manual(0, 0), false),
          frame(2, manual(2, 102), true)}},
        {"PageSizeChangeWaitsForNextPage",
         kRefresh,
         {frames(1, 50, manual(1, 101), true), page(500, manual(1, 101)), frames(51, 100, manual(1, 101), true),
          frame(101, manual(1, 101), false), frame(102, manual(102, 602), true)}},
        {"PageSizeChangeScrollsAtNextFrame",
         kScroll,
         {frames(1, 250, manual(150, 250)), page(50, manual(150, 250)), frame(251, manual(201, 251))}},
        {"ScrollingAfterIndexResetStartsAtZero", kScroll, {frames(1, 250, manual(150, 250)), frame(1, manual(0, 1))}},
        {"RefreshingPageBelowMinimumIsRefused",
         kRefresh,
         {frames(1, 202, manual(102, 202), false), frame(1, manual(102, 202), true),
          frames(2, 201, manual(102, 202), true), frame(202, manual(102, 202), false),
          frame(203, manual(203, 303), true)}},
        {"RefreshingPageEndingAtMinimumIsTaken",
         kRefresh,
         {frames(1, 202, manual(102, 202), false), frame(2, manual(2, 102), true)}},
        {"RefreshingOutOfAutomaticIgnoresStaleWindow",
         kScroll,
         {frames(1, 1000, manual(900, 1000)), mode(kAuto, automatic()), mode(kRefresh, automatic()),
          frame(1, manual(1, 101), true)}},
        {"AutomaticLeavesAxisAndClosesPage",
         kRefresh,
         {frames(1, 10, manual(1, 101), true), mode(kAuto, automatic()), frame(11, automatic(), false)}},
        {"FixedModeWaitsForNextFrame",
         kAuto,
         {frames(1, 5, automatic(), false), mode(kScroll, automatic()), frame(6, manual(0, 6), false)}},
        {"ClearInAutomaticLeavesAxisAutomatic", kAuto, {frames(1, 5), clear(automatic(), false)}},
        {"ClearWhileScrolling", kScroll, {frames(1, 250), clear(manual(0, 0), false), frame(1, manual(0, 1))}},
        {"RefreshingAtLargestIndexDoesNotOverflow",
         kRefresh,
         {frame(std::numeric_limits<std::int32_t>::max(), manual(2147483647.0, 2147483747.0), true)}},
    };
    return table;
}

class HorizontalWindowTable : public ::testing::TestWithParam<Case> {};

TEST_P(HorizontalWindowTable, WindowAndFlagAfterEachStep) {
    const Case& c = GetParam();
    HorizontalWindow w;
    w.setMode(c.start);
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
        const Step& s = c.steps[i];
        switch (s.op) {
        case Op::Frames:
            // The counter is 64 bits wide because one row ends at the largest 32-bit index, where
            // incrementing a 32-bit counter would overflow before the loop could stop.
            for (std::int64_t n = s.from; n <= s.to; ++n)
                w.Update_Horizontal_Window(static_cast<std::int32_t>(n));
            break;
        case Op::Clear:
            w.clearStep();
            break;
        case Op::Page:
            // A refused size would make every later window in the script wrong, so the test stops
            // here instead of reporting follow-on failures.
            ASSERT_TRUE(w.setPointsPerPage(s.from));
            break;
        case Op::Mode:
            w.setMode(static_cast<HorizontalMode>(s.from));
            break;
        }
        if (s.window) {
            EXPECT_EQ(w.bottom().automatic, s.window->automatic) << "step " << i;
            if (!s.window->automatic) { // an automatic axis has no window of its own to compare
                EXPECT_DOUBLE_EQ(w.bottom().min, s.window->min) << "step " << i;
                EXPECT_DOUBLE_EQ(w.bottom().max, s.window->max) << "step " << i;
            }
        }
        // The flag is checked apart from the window because both can change independently: frame
        // 101 of a page from 1 to 101 clears the flag and keeps the window.
        if (s.pageOpen) {
            EXPECT_EQ(w.refreshPageOpen(), *s.pageOpen) << "step " << i;
        }
    }
}

// GoogleTest builds the test names from Case::name, so each name must be unique and consist of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Rules, HorizontalWindowTable, ::testing::ValuesIn(cases()),
                         [](const auto& p) { return p.param.name; });

TEST(HorizontalWindow, StartsAutomaticWithHundredPoints) {
    const HorizontalWindow w;
    EXPECT_EQ(w.mode(), kAuto);
    EXPECT_EQ(w.pointsPerPage(), 100);
    EXPECT_FALSE(w.refreshPageOpen());
    EXPECT_TRUE(w.bottom().automatic);
}

TEST(HorizontalWindow, StoredModeMapping) {
    // Only 1 and 2 select a fixed mode; 0 and numbers outside the known set, negative ones
    // included, yield automatic spacing.
    const std::vector<std::pair<int, HorizontalMode>> table = {{0, kAuto}, {1, kScroll}, {2, kRefresh},
                                                               {3, kAuto}, {7, kAuto},   {-1, kAuto}};
    for (const auto& [stored, expected] : table)
        EXPECT_EQ(tl::horizontalModeFromStored(stored), expected) << stored;
    // Storing a mode and reading it back must return the same mode.
    for (auto m : {kAuto, kScroll, kRefresh})
        EXPECT_EQ(tl::horizontalModeFromStored(tl::storedHorizontalMode(m)), m);
}

TEST(HorizontalWindow, PageSizeValidation) {
    const std::vector<std::pair<int, bool>> table = {{50, true},   {100, true},   {150, true},  {200, true},
                                                     {500, true},  {1000, true},  {0, false},   {49, false},
                                                     {300, false}, {-100, false}, {2000, false}};
    for (const auto& [points, valid] : table) {
        EXPECT_EQ(tl::isValidPointsPerPage(points), valid) << points;
        HorizontalWindow w;
        // Starting from 50 instead of the default 100 shows that a refused size keeps the previous
        // value: after 300 is rejected the model must still say 50, not 100.
        ASSERT_TRUE(w.setPointsPerPage(50));
        EXPECT_EQ(w.setPointsPerPage(points), valid) << points;
        EXPECT_EQ(w.pointsPerPage(), valid ? points : 50) << points;
    }
}

TEST(HorizontalWindow, SyncFromChartFeedsTheCloseTest) {
    // A zoom that narrows the open page ends it at the zoomed maximum.
    HorizontalWindow w;
    w.setMode(kRefresh);
    w.Update_Horizontal_Window(1);
    // The open page 1 to 101 becomes 10 to 40. Index 39 is still inside it, and index 40 reaches
    // the new maximum.
    w.syncFromChart(10, 40);
    w.Update_Horizontal_Window(39);
    EXPECT_TRUE(w.refreshPageOpen());
    w.Update_Horizontal_Window(40);
    EXPECT_FALSE(w.refreshPageOpen());
    w.Update_Horizontal_Window(41);
    // The next page has the full 100 points again, 41 to 141, and not the zoomed width of 30.
    EXPECT_EQ(w.bottom(), (AxisWindow{false, 41, 141}));
}

struct RangeCase {
    // The maximum comes first, in the argument order of validateManualRange, while ManualRange
    // itself is filled with the minimum first.
    double max, min;
    bool inverted;
    std::optional<tl::ManualRange> expected;
};

TEST(ManualRange, Validation) {
    // Comparisons with NaN are false, so a check that merely looked for max <= min would let it
    // through; both positions are tried.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<RangeCase> table = {
        {10, -10, false, tl::ManualRange{-10, 10, false}},
        {100, 20, false, tl::ManualRange{20, 100, false}},
        {50, -50, true, tl::ManualRange{-50, 50, true}},
        {1e9, -1e9, false, tl::ManualRange{-1e9, 1e9, false}},
        {0.01, 0, false, tl::ManualRange{0, 0.01, false}},
        {5, 5, false, std::nullopt},
        {0, 0, true, std::nullopt},
        {-1, 1, false, std::nullopt},
        {nan, 0, false, std::nullopt},
        {0, nan, false, std::nullopt},
    };
    // An empty optional is the expected answer for a refused pair. Equal bounds are refused too,
    // whether or not the axis is inverted.
    for (const auto& c : table)
        EXPECT_EQ(tl::validateManualRange(c.max, c.min, c.inverted), c.expected) << c.max << " " << c.min;
}

TEST(ManualRange, MirroredMinimumHasNoNegativeZero) {
    const std::vector<std::pair<double, double>> table = {{10, -10}, {-5, 5}, {1e9, -1e9}, {0.0, 0.0}, {-0.0, 0.0}};
    for (const auto& [max, min] : table) {
        const double got = tl::mirroredMinimum(max);
        EXPECT_EQ(got, min) << max;
        // Equality treats -0.0 and 0.0 as the same, so the sign bit is compared separately. Plain
        // negation of 0.0 would give -0.0 and fail here.
        EXPECT_EQ(std::signbit(got), std::signbit(min)) << max;
    }
}

} // namespace
