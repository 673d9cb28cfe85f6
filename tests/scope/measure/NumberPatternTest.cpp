/*
 * Checks formatGrouped3, which writes a double with grouped thousands and at most three decimals,
 * first with its default separators and then with separators passed in.
 */
#include "NumberPattern.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Rounding comes before grouping and the sign: 999.9996 carries over to 1,000, and -0.0004 loses
// its minus.
TEST(NumberPattern, GroupsThousandsAndKeepsUpToThreeDecimals) {
    const struct {
        double v;
        const char* text;
    } cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {-0.0004, "0"},
        {1.2909944487, "1.291"},
        {2.5, "2.5"},
        {1000, "1,000"},
        {999.9996, "1,000"},
        {-1234567.891, "-1,234,567.891"},
        {0.1, "0.1"},
        {123456, "123,456"},
        {10000.0123, "10,000.012"},
        {std::numeric_limits<double>::quiet_NaN(), "NAN"},
        {-std::numeric_limits<double>::infinity(), "-INF"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tl::formatGrouped3(c.v), c.text) << c.v;
}

TEST(NumberPattern, UsesTheGivenSeparators) {
    // The decimal separator comes first, then the group separator.
    const tl::NumberSymbols german{",", "."};
    EXPECT_EQ(tl::formatGrouped3(-1234567.5, german), "-1.234.567,5");
    const tl::NumberSymbols thin{".", "\u202f"};
    EXPECT_EQ(tl::formatGrouped3(12345.25, thin), "12\u202f345.25");
}

} // namespace
