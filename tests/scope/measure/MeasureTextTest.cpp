/*
 * Checks the tl::measure functions that place a pair of band edges in an axis range and turn edges
 * and single values into text. Each test walks a table of inputs and expected results, so a new
 * case is one more row. Edges are compared within a few rounding steps, texts byte for byte,
 * including the full-width colons and the spacing.
 */
#include "MeasureText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using tl::measure::BandEdges;

struct EdgeCase {
    double min, max;
    BandEdges horizontal, vertical;
};

// Both pairs lie around the middle of the range, but at different distances: the horizontal one
// uses 0.2 of max, the vertical one 0.2 of the span. For 9900..10000 the middle is 9950, which
// gives 9950 ± 2000 and 9950 ± 20. With 5 and -5 the negative max swaps the horizontal edges to 1
// and -1.
TEST(BandEdges, ComeFromTheAxisRange) {
    const EdgeCase cases[] = {
        {0, 100, {30, 70}, {30, 70}},
        {9900, 10000, {7950, 11950}, {9930, 9970}}, // bottom: 0.2 of the maximum, far outside the window
        {-5, 5, {-1, 1}, {-2, 2}},
        {5, -5, {1, -1}, {-2, 2}}, // a reversed pair keeps the span positive
        {0, 0, {0, 0}, {0, 0}},
    };
    for (const EdgeCase& c : cases) {
        const BandEdges h = tl::measure::horizontalBandEdges(c.min, c.max);
        const BandEdges v = tl::measure::verticalBandEdges(c.min, c.max);
        EXPECT_DOUBLE_EQ(h.start, c.horizontal.start) << c.min << ".." << c.max;
        EXPECT_DOUBLE_EQ(h.end, c.horizontal.end) << c.min << ".." << c.max;
        EXPECT_DOUBLE_EQ(v.start, c.vertical.start) << c.min << ".." << c.max;
        EXPECT_DOUBLE_EQ(v.end, c.vertical.end) << c.min << ".." << c.max;
    }
}

TEST(MeasureText, RoundsHalvesToEvenAndFormatsTwoDecimals) {
    const struct {
        double v;
        const char* text;
    } cases[] = {
        {1.234, "1.23"},   {0.125, "0.12"},   {0.375, "0.38"},
        {2.5e-3, "0.00"},  {-0.004, "0.00"}, // no "-0.00"
        {-2, "-2.00"},     {7950, "7950.00"}, {1234567.891, "1234567.89"},
        {-0.125, "-0.12"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tl::measure::formatCents(tl::measure::roundCents(c.v)), c.text) << c.v;
}

TEST(MeasureText, TitleAndSubtitleTexts) {
    const struct {
        BandEdges e;
        bool horizontal;
        const char* text;
    } cases[] = {
        {{30, 70}, true, "X1：30.00    X2：70.00  --> ΔX：40.00"},
        {{7950, 11950}, true, "X1：7950.00    X2：11950.00  --> ΔX：4000.00"},
        {{-2, 2}, false, "Y1：-2.00    Y2：2.00  --> ΔY：4.00"},
        {{-2, 1.234}, false, "Y1：-2.00    Y2：1.23  --> ΔY：3.23"}, // dragged end edge
        {{5, 1}, true, "X1：5.00    X2：1.00  --> ΔX：-4.00"},       // end dragged below start
        {{0.3, 0.1}, false, "Y1：0.30    Y2：0.10  --> ΔY：-0.20"},
    };
    for (const auto& c : cases) {
        const std::string text =
            c.horizontal ? tl::measure::horizontalMeasureText(c.e) : tl::measure::verticalMeasureText(c.e);
        EXPECT_EQ(text, c.text);
    }
    // The separator passed in replaces the point in all three numbers.
    EXPECT_EQ(tl::measure::verticalMeasureText({-2, 1.234}, ','), "Y1：-2,00    Y2：1,23  --> ΔY：3,23");
}

TEST(MeasureText, ReadoutIsFixedUpToTenSignificantDigits) {
    const struct {
        double v;
        const char* text;
    } cases[] = {
        {0, "0.00"},
        {12.345, "12.35"},
        {-0.001, "0.00"},
        {1234567.891, "1234567.89"},
        {123456789.126, "123456789.10"}, // ten significant digits, then two decimals
        {9999999999.4, "9999999999.00"},
        {9999999999.6, "1.000000000E+10"}, // rounding to ten digits reaches the eleventh
        {12345678901.0, "1.234567890E+10"},
        {-3.5e12, "-3.500000000E+12"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tl::measure::readoutNumber(c.v), c.text) << c.v;
    EXPECT_EQ(tl::measure::readoutNumber(-2.5, ','), "-2,50");
    EXPECT_EQ(tl::measure::crossHairLabel("1.00", "-2.00"), "X：1.00\r\nY：-2.00");
}

} // namespace
