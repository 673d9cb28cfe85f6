/*
 * Checks that tl::AxisMapping gives the same pixel coordinate as QCPAxis::coordToPixel for the
 * axis it was built from. A parameterized test covers linear axes, horizontal and vertical, in
 * both directions, and a separate one the logarithmic scale. Each plot is laid out by replot()
 * before its coordinates are used, and the axis is fully set up before the mapping is made from
 * it.
 */
#include "AxisMapping.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <random>

namespace {

struct MappingCase {
    const char* name;
    bool vertical;
    bool reversed;
    double lower, upper;
};

class AxisMappingTest : public ::testing::TestWithParam<MappingCase> {};

// The traces draw through the mapping instead of the axis: every coordinate must come out bit for bit
// the same, or a point would land on a neighbouring pixel now and then.
TEST_P(AxisMappingTest, MatchesTheAxisExactly) {
    const MappingCase c = GetParam();
    QCustomPlot plot;
    plot.resize(1194, 542);
    plot.replot(); // lays out the axis rect
    QCPAxis* axis = c.vertical ? plot.yAxis : plot.xAxis;
    axis->setRange(c.lower, c.upper);
    axis->setRangeReversed(c.reversed);
    const tl::AxisMapping map(*axis);
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> inside(c.lower, c.upper);
    // Reaches 10000 spans beyond either end; for leftHuge that is about 6e42, past the range of
    // float but well inside that of double.
    std::uniform_real_distribution<double> outside(c.lower - 1e4 * (c.upper - c.lower),
                                                   c.upper + 1e4 * (c.upper - c.lower));
    for (int i = 0; i < 20000; ++i) {
        const double v = i % 2 ? inside(rng) : outside(rng);
        ASSERT_EQ(map(v), axis->coordToPixel(v)) << "value " << v;
    }
    for (double v : {c.lower, c.upper, 0.0, -0.0})
        EXPECT_EQ(map(v), axis->coordToPixel(v));
}

// The names become part of the test names, so GoogleTest needs them unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Axes, AxisMappingTest,
                         ::testing::Values(MappingCase{"bottom", false, false, 0, 9999999},
                                           MappingCase{"bottomReversed", false, true, -3.5, 1000.25},
                                           MappingCase{"left", true, false, -110.7, 392.1},
                                           MappingCase{"leftInverted", true, true, -1e-3, 2e-3},
                                           MappingCase{"leftHuge", true, false, -3e38, 3e38}),
                         [](const ::testing::TestParamInfo<MappingCase>& p) { return p.param.name; });

TEST(AxisMapping, LogarithmicAxisIsAskedItself) {
    QCustomPlot plot;
    plot.resize(800, 400);
    plot.replot();
    // Set before the range, as switching to the logarithmic scale may itself adjust the range.
    plot.yAxis->setScaleType(QCPAxis::stLogarithmic);
    plot.yAxis->setRange(0.01, 1e5);
    const tl::AxisMapping map(*plot.yAxis);
    for (double v : {0.01, 0.5, 3.0, 7e4})
        EXPECT_EQ(map(v), plot.yAxis->coordToPixel(v));
}

} // namespace
