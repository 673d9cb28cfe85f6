#include "SegmentText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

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

INSTANTIATE_TEST_SUITE_P(Table, SegmentTextTest,
                         ::testing::Values(Case{0.0, "  0.000"}, Case{1.5, "  1.500"}, Case{-12.25, "-12.250"},
                                           Case{123.456, "123.456"}, Case{999.999, "999.999"},
                                           Case{999.9996, "------"}, // rounds to 1000.000
                                           Case{1000.0, "------"}, Case{-99.999, "-99.999"}, Case{-99.9996, "------"},
                                           Case{-100.0, "------"}, Case{0.0004, "  0.000"},
                                           Case{-0.0004, "  0.000"}, // no "-0.000"
                                           Case{-0.0005, " -0.001"}, Case{0.0005, "  0.001"}, Case{-0.5, " -0.500"},
                                           Case{1.23449, "  1.234"}, Case{7.0, "  7.000"}, Case{std::nan(""), "------"},
                                           Case{kInf, "------"}, Case{-kInf, "------"}, Case{1e30, "------"}));

} // namespace
