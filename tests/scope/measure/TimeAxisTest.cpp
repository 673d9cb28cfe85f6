// The time axis arithmetic: sample numbers or seconds, texts of the readout and the horizontal band,
// the period dialog's text and the period from block arrival times.
#include "TimeAxis.h"
#include "ArrivalPeriod.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

using tl::TimeAxis;
using Mode = TimeAxis::Mode;

// Seconds are used only when the mode asks for them and the period is finite and above zero;
// otherwise value() returns the sample number unchanged. With a period of 0.001, sample 250 is at
// 0.25 s.
TEST(TimeAxis, SecondsNeedAUsablePeriod) {
    const struct {
        Mode mode;
        double period;
        bool seconds;
    } cases[] = {
        {Mode::SampleIndex, 0.001, false},
        {Mode::Seconds, 0.001, true},
        {Mode::Seconds, 0, false},
        {Mode::Seconds, -0.001, false},
        {Mode::Seconds, std::numeric_limits<double>::quiet_NaN(), false},
        {Mode::Seconds, std::numeric_limits<double>::infinity(), false},
    };
    for (const auto& c : cases) {
        const TimeAxis a(c.mode, c.period);
        EXPECT_EQ(a.inSeconds(), c.seconds) << c.period;
        EXPECT_DOUBLE_EQ(a.value(250), c.seconds ? 250 * c.period : 250) << c.period;
        // coordinate() must undo value() in both modes. A NaN or zero period that leaked into the
        // arithmetic would show here.
        EXPECT_DOUBLE_EQ(a.coordinate(a.value(250)), 250) << c.period;
    }
}

// Sample numbers are written with two decimals, seconds with up to six significant digits, so
// 1234.567 samples at 1 ms become 1.23457. A negative zero loses its sign.
TEST(TimeAxis, ReadoutSpeaksTheAxisMode) {
    const struct {
        TimeAxis axis;
        double x;
        char point;
        const char* text;
    } cases[] = {
        {{Mode::SampleIndex, 0.001}, 1234.567, '.', "1234.57"}, // today's readout
        {{Mode::Seconds, 0.001}, 1234.567, '.', "1.23457"},
        {{Mode::Seconds, 0.001}, 1234.567, ',', "1,23457"},
        {{Mode::Seconds, 1e-6}, 3, '.', "3e-06"},
        {{Mode::Seconds, 0.001}, -0.0, '.', "0"},
        {{Mode::Seconds, 0}, 12.5, '.', "12.50"}, // no period: sample numbers
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.axis.readout(c.x, c.point), c.text) << c.x;
}

// The rate is one over the size of ΔX, so edges in reverse order give -0.2 s but still 5 Hz. Equal
// edges have no rate and show a dash.
TEST(TimeAxis, BandTextGivesSecondsAndTheRate) {
    const struct {
        TimeAxis axis;
        tl::measure::BandEdges edges;
        const char* text;
    } cases[] = {
        {{Mode::SampleIndex, 0.001}, {100, 300}, "X1：100.00    X2：300.00  --> ΔX：200.00"},
        {{Mode::Seconds, 0.001}, {100, 300}, "X1：0.1 s    X2：0.3 s  --> ΔX：0.2 s    1/ΔX：5 Hz"},
        // 50 samples of a 1 kHz capture are one period of 20 Hz.
        {{Mode::Seconds, 0.001}, {1000, 1050}, "X1：1 s    X2：1.05 s  --> ΔX：0.05 s    1/ΔX：20 Hz"},
        {{Mode::Seconds, 0.001}, {300, 100}, "X1：0.3 s    X2：0.1 s  --> ΔX：-0.2 s    1/ΔX：5 Hz"},
        {{Mode::Seconds, 0.001}, {7, 7}, "X1：0.007 s    X2：0.007 s  --> ΔX：0 s    1/ΔX：- Hz"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.axis.bandText(c.edges), c.text) << c.edges.start << ".." << c.edges.end;
}

// A number without a unit counts as seconds, and a rate is turned into its period: 2MHz gives 5e-7
// s. A comma works as the decimal point. 1e-400 is below the smallest double and is refused like a
// plain zero.
TEST(TimeAxis, PeriodTextInSecondsOrAsARate) {
    const struct {
        const char* text;
        double period; // 0: refused
    } cases[] = {
        {"0.001", 0.001}, {"0,001", 0.001},   {" 1 ms ", 0.001}, {"1MS", 0.001}, {"250us", 250e-6}, {"250 µs", 250e-6},
        {"2 s", 2},       {"1000 Hz", 0.001}, {"1 kHz", 0.001},  {"2MHz", 5e-7}, {"", 0},           {"ms", 0},
        {"0", 0},         {"-1 ms", 0},       {"1 min", 0},      {"inf", 0},     {"nan", 0},        {"0 Hz", 0},
        {"1e-400", 0},    {"1.5.2", 0},
    };
    for (const auto& c : cases) {
        const auto p = tl::parsePeriodText(c.text);
        if (c.period == 0) {
            EXPECT_FALSE(p) << c.text;
        } else {
            // Ends the test on a refused text, since the next line dereferences p.
            ASSERT_TRUE(p) << c.text;
            EXPECT_NEAR(*p, c.period, c.period * 1e-12) << c.text;
        }
    }
}

// Times are in microseconds. The first block only sets the starting point, so its 10 samples are
// not counted: after the third block 0.110 s have passed for 110 - 10 = 100 samples, or 1.1 ms
// each.
TEST(ArrivalPeriod, AveragesOverTheSamplesBetweenFirstAndLastBlock) {
    tl::ArrivalPeriod a;
    EXPECT_EQ(a.period(), 0);
    a.observe(1'000'000, 10);
    EXPECT_EQ(a.period(), 0) << "one block tells no rate";
    // Bursty blocks of a 1 kHz stream: 40 samples late, then 60 at once.
    a.observe(1'050'000, 50);
    a.observe(1'110'000, 110);
    EXPECT_DOUBLE_EQ(a.period(), 0.110 / 100);
    a.observe(1'210'000, 210);
    EXPECT_DOUBLE_EQ(a.period(), 0.210 / 200);
    a.observe(1'220'000, 210);
    EXPECT_DOUBLE_EQ(a.period(), 0.210 / 200) << "a block without a whole frame brought no sample";
}

TEST(ArrivalPeriod, StartsAgainWhenTheChartWasCleared) {
    tl::ArrivalPeriod a;
    a.observe(0, 0);
    a.observe(100'000, 100);
    // This block becomes the new starting point, so the next one gives 0.1 s over 25 - 5 = 20
    // samples, or 5 ms.
    a.observe(200'000, 5); // fewer samples than before: cleared meanwhile
    EXPECT_EQ(a.period(), 0);
    a.observe(300'000, 25);
    EXPECT_DOUBLE_EQ(a.period(), 0.1 / 20);
    a.reset();
    EXPECT_EQ(a.period(), 0);
}

} // namespace
