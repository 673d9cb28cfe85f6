/*
 * Checks three ways of turning a number into text, each with its own table of values and expected
 * strings: a read-out with two decimals, a scale label with at most one, and a bar mark with
 * grouped thousands. The tables share one case type and concentrate on signs, rounding and
 * non-finite values.
 */
#include "ViewNumberText.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

struct Case {
    double v;
    const char* text;
};

constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

class FixedTwo : public ::testing::TestWithParam<Case> {};
TEST_P(FixedTwo, Text) {
    EXPECT_EQ(tl::fixedTwoText(GetParam().v), GetParam().text);
}
// A value that rounds to zero loses its minus sign, as -0.004 does, while -0.005001 rounds to
// -0.01 and keeps it. 123456 is still written out; 1e9 switches to an exponent.
INSTANTIATE_TEST_SUITE_P(ReadOut, FixedTwo,
                         ::testing::Values(Case{12.5, "12.50"}, Case{0, "0.00"}, Case{-0.0, "0.00"},
                                           Case{-0.004, "0.00"}, Case{-0.005001, "-0.01"}, Case{359.999, "360.00"},
                                           Case{-45.25, "-45.25"}, Case{123456.0, "123456.00"}, Case{1e9, "1.00E+09"},
                                           Case{-3.5e20, "-3.50E+20"}, Case{kNan, "NAN"}, Case{kInf, "INF"},
                                           Case{-kInf, "-INF"}));

class OptionalDecimal : public ::testing::TestWithParam<Case> {};
TEST_P(OptionalDecimal, Text) {
    EXPECT_EQ(tl::optionalDecimalText(GetParam().v), GetParam().text);
}
// 7.25 is exact in binary, so it is a true tie and goes to the even digit, 7.2. A zero decimal is
// dropped.
INSTANTIATE_TEST_SUITE_P(ScaleLabel, OptionalDecimal,
                         ::testing::Values(Case{5, "5"}, Case{-10, "-10"}, Case{12.5, "12.5"}, Case{0.04, "0"},
                                           Case{-0.04, "0"}, Case{7.25, "7.2"}, Case{350, "350"}, Case{kNan, "NAN"}));

class ValueMark : public ::testing::TestWithParam<Case> {};
TEST_P(ValueMark, Text) {
    EXPECT_EQ(tl::valueMarkText(GetParam().v), GetParam().text);
}
// At most three decimals remain, without trailing zeros: 1234.5678 becomes 1,234.568.
INSTANTIATE_TEST_SUITE_P(BarMark, ValueMark,
                         ::testing::Values(Case{0, "0"}, Case{1.5, "1.5"}, Case{-2.25, "-2.25"},
                                           Case{1234.5678, "1,234.568"}, Case{-1234567, "-1,234,567"}, Case{999, "999"},
                                           Case{100000, "100,000"}, Case{-0.0001, "0"}, Case{-kInf, "-INF"}));

} // namespace
