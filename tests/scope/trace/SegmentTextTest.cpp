#include "SegmentText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

struct Case {
    double value;
    const char* text;
};

class SegmentTextTest : public ::testing::TestWithParam<Case> {};

TEST_P(SegmentTextTest, FormatsIntoSixSlots) {
    EXPECT_EQ(tl::segmentText(GetParam().value), GetParam().text) << GetParam().value;
}

const double kInf = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Table, SegmentTextTest,
    ::testing::Values(Case{0.0, "  0.000"}, Case{1.5, "  1.500"}, Case{-12.25, "-12.250"}, Case{123.456, "123.456"},
                      Case{999.999, "999.999"}, Case{999.9996, "1000.00"}, // rounds to 1000.000: seven slots
                      Case{1000.0, "1000.00"}, Case{-99.999, "-99.999"}, Case{-99.9996, "-100.00"},
                      Case{-100.0, "-100.00"}, Case{0.0004, "  0.000"}, Case{-0.0004, "  0.000"}, // no "-0.000"
                      Case{-0.0005, " -0.001"}, Case{0.0005, "  0.001"}, Case{-0.5, " -0.500"},
                      Case{1.23449, "  1.234"}, Case{7.0, "  7.000"},
                      // Decimals given up one by one while the integer part grows.
                      Case{2929.0, "2929.00"}, Case{29290.0, "29290.0"}, Case{292900.0, "292900"},
                      Case{-2929.0, "-2929.0"}, Case{-29290.0, "-29290"}, Case{4095.0, "4095.00"},
                      Case{1234.5678, "1234.57"}, Case{12345.678, "12345.7"}, Case{123456.7, "123457"},
                      Case{9999.996, "10000.0"}, // 10000.00 would need seven slots
                      Case{99999.96, "100000"},  // 100000.0 too
                      Case{-9999.96, "-10000"},  // -10000.0 too
                      Case{999999.4, "999999"}, Case{-99999.4, "-99999"},
                      // Overflow only when the rounded integer part does not fit.
                      Case{999999.5, "------"}, Case{1e6, "------"}, Case{-99999.5, "------"},
                      Case{-100000.0, "------"}, Case{std::nan(""), "------"}, Case{kInf, "------"},
                      Case{-kInf, "------"}, Case{1e30, "------"}, Case{-1e30, "------"}),
    [](const ::testing::TestParamInfo<Case>& p) { return "Row" + std::to_string(p.index); });

// Across magnitudes and signs: six slots always, as many decimals as fit (at most three), and the shown
// number within half a unit of its last digit of the value.
TEST(SegmentText, KeepsTheMostDecimalsThatFitAndRoundsToTheShownDigits) {
    for (double magnitude = 1e-4; magnitude < 2e6; magnitude *= 1.37) {
        for (double value : {magnitude, -magnitude}) {
            const std::string text = tl::segmentText(value);
            SCOPED_TRACE(testing::Message() << value << " -> \"" << text << "\"");
            if (text == tl::kSegmentOverflow) {
                EXPECT_GE(std::abs(value), value < 0 ? 99999.5 : 999999.5);
                continue;
            }
            EXPECT_EQ(std::count_if(text.begin(), text.end(), [](char c) { return c != '.'; }), tl::kSegmentDigits);
            const std::size_t point = text.find('.');
            const int decimals = point == std::string::npos ? 0 : static_cast<int>(text.size() - point - 1);
            EXPECT_LE(decimals, tl::kSegmentDecimals);
            const double unit = std::pow(10.0, -decimals);
            EXPECT_LE(std::abs(std::strtod(text.c_str(), nullptr) - value), unit / 2 * (1 + 1e-9));
            if (decimals < tl::kSegmentDecimals) {
                // One decimal more would have needed a seventh slot.
                EXPECT_GT(std::round(std::abs(value) * std::pow(10.0, decimals + 1)), value < 0 ? 99999.0 : 999999.0);
            }
        }
    }
}

} // namespace
