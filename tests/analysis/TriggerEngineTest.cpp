/*
 * Feeds short signals to the trigger engine and checks at which sample it triggers and which
 * window it then offers. Samples are numbered from 0 since the engine started, and windows are
 * given as start, length and trigger point, with a trigger point of -1 for a free-running one. A
 * trigger is counted only when its window is complete, and further edges are ignored until then.
 * The tests go from single edges through window placement and the three modes to following a
 * stored trace.
 */
#include "TriggerEngine.h"

#include "SampleModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

using tl::TriggerEdge;
using tl::TriggerEngine;
using tl::TriggerMode;
using tl::TriggerSettings;
using tl::TriggerState;

// With the default length of 1 a window is complete on its trigger sample, so the very next edge
// can trigger again. The edge tables rely on this to see each edge.
tl::TriggerSettings settings(TriggerEdge edge, float level, float hysteresis = 0, std::size_t length = 1,
                             double prePercent = 0, TriggerMode mode = TriggerMode::Normal) {
    TriggerSettings s;
    s.edge = edge;
    s.level = level;
    s.hysteresis = hysteresis;
    s.windowLength = length;
    s.preTriggerPercent = prePercent;
    s.mode = mode;
    return s;
}

/// Trigger points of the windows the engine completes, in order.
std::vector<std::int64_t> triggerPoints(TriggerEngine& e, const std::vector<float>& signal) {
    // The points come from the engine's own count, not from the index in this signal: a second
    // call on the same engine continues the numbering, as in the Single test, where it gives 53.
    std::vector<std::int64_t> points;
    for (float v : signal) {
        const auto before = e.triggerCount();
        e.feed(v);
        if (e.triggerCount() != before)
            points.push_back(e.window()->triggerPoint);
    }
    return points;
}

// The name becomes the suffix of the generated test's name, so it must be unique in the table and
// made of letters, digits or underscores.
struct EdgeCase {
    const char* name;
    TriggerSettings settings;
    std::vector<float> signal;
    std::vector<std::int64_t> expected;
};

class TriggerEdges : public testing::TestWithParam<EdgeCase> {};

TEST_P(TriggerEdges, FindsTheEdgesOfTheTable) {
    TriggerEngine e(GetParam().settings);
    EXPECT_EQ(triggerPoints(e, GetParam().signal), GetParam().expected);
}

// A gap still takes up a point number. In the NaNIsSkipped case the rise from -1 to 1 spans the
// gap and is reported at point 2.
const float nan = std::numeric_limits<float>::quiet_NaN();

// With hysteresis the trigger still falls on the level crossing, but the signal must first move
// clear of the level on the other side. In HysteresisEitherEdge the dip at point 2 is no falling
// edge, as the signal had only reached 0.05; after the 1 at point 4, the fall at point 5 counts.
// In HoldOffUntilWindowComplete, point 1 has one sample before it and its window covers 0 to 3, so
// the rise at 3 is passed over and the one at 5 is taken.
INSTANTIATE_TEST_SUITE_P(
    Table, TriggerEdges,
    testing::Values(
        // A ramp through the level: the sample equal to the level is the trigger point.
        EdgeCase{"RampHitsLevelOnASample", settings(TriggerEdge::Rising, 0), {-3, -2, -1, 0, 1, 2}, {3}},
        EdgeCase{"CrossingBetweenSamples", settings(TriggerEdge::Rising, 0), {-1, -0.5f, 0.5f, 1}, {2}},
        // Starting at the level is not an edge: the signal must come from below.
        EdgeCase{"StartAtLevelIsNoEdge", settings(TriggerEdge::Rising, 1), {1, 2, 3, 0, 1}, {4}},
        EdgeCase{"FallingOntoLevelValue", settings(TriggerEdge::Falling, 1), {1, 2, 2, 1, 0}, {3}},
        // Touching the level from below and going back is one rising edge, never a falling one.
        EdgeCase{"TouchIsRisingOnly", settings(TriggerEdge::Either, 0), {-1, 0, -1, 0, -1}, {1, 3}},
        EdgeCase{"EitherEdgeOfASquare", settings(TriggerEdge::Either, 0), {-1, -1, 1, 1, -1, -1, 1}, {2, 4, 6}},
        EdgeCase{"RisingIgnoresFalls", settings(TriggerEdge::Rising, 0), {-1, -1, 1, 1, -1, -1, 1}, {2, 6}},
        EdgeCase{"FallingIgnoresRises", settings(TriggerEdge::Falling, 0), {-1, -1, 1, 1, -1, -1, 1}, {4}},
        // Noise of +-0.05 around the level: without hysteresis every wiggle triggers.
        EdgeCase{"NoiseWithoutHysteresis",
                 settings(TriggerEdge::Rising, 0),
                 {-1, 0.05f, -0.05f, 0.05f, -0.05f, 0.05f, 1, 1, -1, 0.05f},
                 {1, 3, 5, 9}},
        EdgeCase{"HysteresisRejectsNoise",
                 settings(TriggerEdge::Rising, 0, 0.2f),
                 {-1, 0.05f, -0.05f, 0.05f, -0.05f, 0.05f, 1, 1, -1, 0.05f},
                 {1, 9}},
        EdgeCase{"HysteresisEitherEdge",
                 settings(TriggerEdge::Either, 0, 0.2f),
                 {-1, 0.05f, -0.05f, 0.05f, 1, -0.05f, 0.05f, -0.05f, -1},
                 {1, 5}},
        EdgeCase{"NaNIsSkipped", settings(TriggerEdge::Rising, 0), {-1, nan, 1, nan, -1, 1}, {2, 5}},
        // A trigger is taken only once the previous window is complete (here 3 samples after it).
        EdgeCase{"HoldOffUntilWindowComplete",
                 settings(TriggerEdge::Rising, 0, 0, 4, 25),
                 {-1, 1, -1, 1, -1, 1, -1, 1, -1, 1, -1, 1, -1},
                 {1, 5, 9}}),
    [](const testing::TestParamInfo<EdgeCase>& c) { return std::string(c.param.name); });

// Half of 100 samples lie before the trigger, so the window starts at 10 - 50 = -40 and its last
// point is 59. The start is left negative instead of being moved to 0, which would shift the
// trigger within the window.
TEST(TriggerEngine, PreTriggerLargerThanTheDataSoFarKeepsTheTriggerPlace) {
    TriggerEngine e(settings(TriggerEdge::Rising, 0, 0, 100, 50));
    std::vector<float> signal(10, -1.0f);
    signal.resize(60, 1.0f); // edge at point 10; the window ends at 10 + 50
    for (std::size_t i = 0; i < signal.size(); ++i) {
        e.feed(signal[i]);
        if (i < 59) {
            EXPECT_FALSE(e.window()) << "complete only at point 59";
        }
    }
    ASSERT_TRUE(e.window());
    EXPECT_EQ(*e.window(), (tl::TriggerWindow{-40, 100, 10}));
}

// The share is rounded down, 33.3 % of 7 being 2.33 and so 2, and limited to 0 up to length - 1.
// The upper limit leaves room for the trigger sample itself: 100 % of 100 gives 99, and a window
// of one sample has no pre-trigger part.
TEST(TriggerEngine, PreTriggerShareTable) {
    struct Case {
        double percent;
        std::size_t length, expected;
    };
    for (const Case c : {Case{0, 100, 0}, Case{25, 100, 25}, Case{100, 100, 99}, Case{50, 1, 0}, Case{-5, 10, 0},
                         Case{150, 10, 9}, Case{33.3, 7, 2}}) {
        TriggerSettings s;
        s.preTriggerPercent = c.percent;
        s.windowLength = c.length;
        EXPECT_EQ(s.preTriggerSamples(), c.expected) << c.percent << "% of " << c.length;
    }
}

// Each period starts with its low half, so the rising edges are at half, 3 * half, 5 * half and so
// on.
std::vector<float> square(int periods, int half) {
    std::vector<float> v;
    for (int p = 0; p < periods; ++p) {
        v.insert(v.end(), static_cast<std::size_t>(half), -1.0f);
        v.insert(v.end(), static_cast<std::size_t>(half), 1.0f);
    }
    return v;
}

TEST(TriggerEngine, SingleHoldsTheFirstWindowUntilRearmed) {
    TriggerEngine e(settings(TriggerEdge::Rising, 0, 0, 4, 50, TriggerMode::Single));
    EXPECT_EQ(e.state(), TriggerState::Armed);
    const auto wave = square(5, 5); // rising edges at 5, 15, 25, 35, 45
    EXPECT_EQ(triggerPoints(e, wave), (std::vector<std::int64_t>{5}));
    EXPECT_EQ(e.state(), TriggerState::Held);
    EXPECT_EQ(e.window()->triggerPoint, 5);

    // Re-armed while the signal is high: the next edge needs a fresh crossing from below.
    e.rearm();
    EXPECT_EQ(e.state(), TriggerState::Armed);
    EXPECT_EQ(e.window()->triggerPoint, 5) << "the held window stays until a new one is complete";
    // The wave used points 0 to 49, so these samples are points 50 to 57. The low at 52 allows the
    // edge at 53, whose window covers 51 to 54; the rise at 57 then finds the engine held again.
    EXPECT_EQ(triggerPoints(e, {1, 1, -1, 1, 1, 1, -1, 1}), (std::vector<std::int64_t>{53}));
    EXPECT_EQ(e.state(), TriggerState::Held);
}

TEST(TriggerEngine, NormalShowsOnlyTriggeredWindowsAndAutoRunsFree) {
    TriggerEngine normal(settings(TriggerEdge::Rising, 10, 0, 8, 0, TriggerMode::Normal));
    TriggerEngine autoMode(settings(TriggerEdge::Rising, 10, 0, 8, 0, TriggerMode::Auto));
    for (int i = 0; i < 20; ++i) {
        normal.feed(0);
        autoMode.feed(0);
    }
    EXPECT_FALSE(normal.window());
    EXPECT_EQ(normal.state(), TriggerState::Armed);
    // Twenty samples have been fed, so the latest eight are points 12 to 19.
    EXPECT_EQ(*autoMode.window(), (tl::TriggerWindow{12, 8, -1})) << "the latest 8 samples";

    for (TriggerEngine* e : {&normal, &autoMode})
        e->feed(std::vector<float>{20, 20, 20, 20, 20, 20, 20, 20});
    EXPECT_EQ(normal.window()->triggerPoint, 20);
    EXPECT_EQ(autoMode.window()->triggerPoint, 20);
    EXPECT_EQ(autoMode.state(), TriggerState::Triggered);

    // No more edges: Normal keeps the last triggered window, Auto runs free after two windows.
    for (int i = 0; i < 17; ++i) {
        normal.feed(20);
        autoMode.feed(20);
    }
    EXPECT_EQ(normal.window()->triggerPoint, 20);
    EXPECT_EQ(normal.state(), TriggerState::Armed);
    EXPECT_EQ(*autoMode.window(), (tl::TriggerWindow{37, 8, -1}));
}

TEST(TriggerEngine, ASineStandsStillInItsWindows) {
    // A period of 37.3 samples: every triggered window starts at the same phase, within one sample.
    TriggerEngine e(settings(TriggerEdge::Rising, 0.5f, 0.1f, 64, 25, TriggerMode::Auto));
    std::vector<float> sine;
    for (int i = 0; i < 4000; ++i)
        sine.push_back(std::sin(2 * std::numbers::pi_v<float> * static_cast<float>(i) / 37.3f));
    int windows = 0;
    for (std::size_t i = 0; i < sine.size(); ++i) {
        const auto before = e.triggerCount();
        e.feed(sine[i]);
        if (e.triggerCount() == before)
            continue;
        ++windows;
        const auto t = static_cast<std::size_t>(e.window()->triggerPoint);
        EXPECT_GE(sine[t], 0.5f);
        EXPECT_LT(sine[t - 1], 0.5f);
        // A quarter of the 64 samples, 16, lies before the trigger point.
        EXPECT_EQ(e.window()->start, e.window()->triggerPoint - 16);
    }
    // A window ends 47 samples after its trigger, past the next rise at about 37, so every second
    // period triggers: one window in about 75 samples, at least 53 in 4000.
    EXPECT_GE(windows, 4000 / 75);
}

TEST(TriggerEngine, FollowsATraceIncrementallyAndStartsOverWhenItIsCleared) {
    tl::SampleModel model;
    TriggerEngine e(settings(TriggerEdge::Rising, 0, 0, 2, 0, TriggerMode::Normal));
    const float low[] = {-1.0f}, high[] = {1.0f};
    for (int i = 0; i < 5; ++i)
        model.append(low, 0);
    model.append(high, 0);
    model.append(high, 0);
    // Feeds the points added since the last call. Calling it again with no new points must leave
    // the count alone, or point numbers would no longer match the trace.
    e.catchUp(model.trace(0));
    EXPECT_EQ(e.samplesSeen(), 7u);
    EXPECT_EQ(e.window()->triggerPoint, 5);
    e.catchUp(model.trace(0)); // nothing new: nothing fed twice
    EXPECT_EQ(e.samplesSeen(), 7u);

    model.clear();
    model.append(low, 0);
    model.append(high, 0);
    model.append(high, 0);
    e.catchUp(model.trace(0));
    // Three, not ten: after the clear the numbering starts again at 0, and the edge is at point 1
    // of the new data.
    EXPECT_EQ(e.samplesSeen(), 3u);
    EXPECT_EQ(e.window()->triggerPoint, 1);
}

} // namespace
