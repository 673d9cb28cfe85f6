// Zoom arithmetic and the undo order of the zoom history.
#include "ZoomHistory.h"

#include <gtest/gtest.h>

namespace {

using tl::AxisSpan;

struct SpanCase {
    AxisSpan before;
    double percent;
    AxisSpan after;
};

const SpanCase kSpans[] = {
    {{0, 100}, 114, {14, 86}},  // 72 % of the span about its centre
    {{0, 100}, 80, {-20, 120}}, // 140 %
    {{-10, 10}, 114, {-7.2, 7.2}}, {{50, 150}, 100, {50, 150}},
    {{10, 0}, 114, {8.6, 1.4}}, // a reversed range stays reversed and narrows all the same
};

TEST(ZoomHistory, ZoomedSpanNarrowsAndWidensAboutTheCentre) {
    for (const SpanCase& c : kSpans) {
        const AxisSpan z = tl::zoomedSpan(c.before, c.percent);
        EXPECT_NEAR(z.lower, c.after.lower, 1e-9) << c.percent;
        EXPECT_NEAR(z.upper, c.after.upper, 1e-9) << c.percent;
    }
}

TEST(ZoomHistory, ZoomInThenOutDoesNotComeBack) {
    // 0.72 × 1.4 = 1.008: why undo restores saved ranges instead of zooming back.
    const AxisSpan z = tl::zoomedSpan(tl::zoomedSpan({0, 100}, 114), 80);
    EXPECT_NEAR(z.upper - z.lower, 100.8, 1e-9);
}

tl::ZoomState state(double lo, bool zoomed) {
    tl::ZoomState s;
    s.axes[0] = {lo, lo + 1};
    s.zoomed = zoomed;
    return s;
}

TEST(ZoomHistory, UndoesLastStepFirst) {
    tl::ZoomHistory h;
    EXPECT_FALSE(h.pop());
    h.push(state(1, false));
    h.push(state(2, true));
    EXPECT_EQ(*h.pop(), state(2, true));
    EXPECT_EQ(*h.pop(), state(1, false));
    EXPECT_FALSE(h.pop());
}

TEST(ZoomHistory, DropsTheOldestStepsWhenFull) {
    tl::ZoomHistory h;
    for (std::size_t i = 0; i < tl::ZoomHistory::kMaxSteps + 3; ++i)
        h.push(state(double(i), true));
    EXPECT_EQ(h.size(), tl::ZoomHistory::kMaxSteps);
    EXPECT_EQ(h.pop()->axes[0].lower, double(tl::ZoomHistory::kMaxSteps + 2));
    while (h.size() > 1)
        h.pop();
    EXPECT_EQ(h.pop()->axes[0].lower, 3.0);
}

} // namespace
